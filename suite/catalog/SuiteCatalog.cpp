/*
 * Holds the suite's schema names and server objects as function-local statics, built on the first
 * call and returned by reference for the rest of the program. Each object pairs a dotted
 * lower-case name with its kind and, for a table function, the names of its result columns. Every
 * other kind leaves that list empty.
 */
#include "suite/catalog/SuiteCatalog.h"

namespace lirva::suite {

using db::oracle::ObjectKind;
using db::oracle::ServerObject;

const std::vector<std::string>& suiteSchemas()
{
    // Seven schemas; every object name in suiteObjects begins with one of them.
    static const std::vector<std::string> names = {
        "lirva", "lirva_fis", "lirva_fin", "lirva_mat", "lirva_ger", "lirva_ven", "lirva_nfe"};
    return names;
}

const std::vector<ServerObject>& suiteObjects()
{
    // Grouped as the comments below show. Only ppl_saldo_estoque_atual, the one table function,
    // lists a result column: QUANTIDADE, the single column it returns.
    static const std::vector<ServerObject> objects = {
        // The session's own tables (suite/sql/session_tables.sql).
        {"lirva.clausula_in", ObjectKind::SessionTable, {}},
        {"lirva.lirva_session", ObjectKind::SessionTable, {}},
        {"lirva_fis.inconsistencia_contabilizacao", ObjectKind::SessionTable, {}},
        // National settings, current company, company permission, messages.
        {"lirva.set_nls_parameters", ObjectKind::Procedure, {}},
        {"lirva.pkg_lirva.set_empresa", ObjectKind::Procedure, {}},
        {"lirva.pkg_lirva.get_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva.permissao_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva.pkg_erro.mensagem_erro", ObjectKind::ScalarFunction, {}},
        // The posting-inconsistency package.
        {"lirva_fis.pkg_inconsistencia_contabil.grava_inconsistencia", ObjectKind::Procedure, {}},
        {"lirva_fis.pkg_inconsistencia_contabil.zera_inconsistencia", ObjectKind::Procedure, {}},
        {"lirva_fis.pkg_inconsistencia_contabil.registra_inconsistencia",
         ObjectKind::Procedure,
         {}},
        {"lirva_fis.pkg_inconsistencia_contabil.simula_falha", ObjectKind::Procedure, {}},
        {"lirva_fis.pkg_inconsistencia_contabil.quantidade_inconsistencias",
         ObjectKind::ScalarFunction,
         {}},
        // Stock, average cost and unit conversion of the materials schema.
        {"lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
         ObjectKind::TableFunction,
         {"QUANTIDADE"}},
        {"lirva_mat.estoque_atual_almoxarifado", ObjectKind::ScalarFunction, {}},
        {"lirva_mat.custo_medio", ObjectKind::ScalarFunction, {}},
        {"lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida",
         ObjectKind::ScalarFunction,
         {}},
    };
    return objects;
}

} // namespace lirva::suite
