/*
 * Stages a failing posting and opens the plug-in's lookup dialog, the host's two extra modes
 * besides the income statement window. failedPosting reads up to five inbound invoices of the
 * company on the host's connection and turns each into an Inconsistencia with one of four rotating
 * texts. It registers each row through a server package procedure, then calls that package's
 * failing procedure and passes the resulting database error to the UI exception handler.
 * openLookup builds the SELECT for companies or materials, sets the search parameters and returns
 * what the dialog's Open gives; isLookupList is the check main runs before it.
 */
#include "host/ExtraWindows.h"

#include "host/HostSession.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionHandler.h"

#include <exception>
#include <string>
#include <vector>

namespace lirva::host {

namespace {

// One staged row, bound field by field to the parameters of the registering call; data and chave
// are database variants so that the fallback rows can pass a null date and a plain number.
struct Inconsistencia
{
    db::Variant data;
    db::Variant chave;
    std::string especie;
    std::string documento;
    std::string descricao;
};

// What the inconsistencies say, one after the other; the third is long
// enough to wrap in the printed list and be cut in the grid.
std::string descricao(std::size_t i, const std::string& fornecedor)
{
    // The text cycles with the row's position: rows 0 to 4 get texts 0, 1, 2, 3, 0; the fallback
    // rows pass 1 and 2.
    switch (i % 4) {
    case 0:
        return "Conta contábil do fornecedor " + fornecedor + " não informada.";
    case 1:
        return "Centro de custo não informado para o item 1 da nota.";
    case 2:
        return "Histórico padrão inexistente para a categoria da nota: o lançamento de "
               "contrapartida não pôde ser montado porque a categoria de entrada não tem "
               "histórico padrão cadastrado nem conta de contrapartida definida no plano de "
               "contas da empresa. Cadastre o histórico na categoria e refaça a contabilização "
               "do período, conferindo também as notas de devolução ligadas a esta entrada.";
    default:
        return "Período contábil fechado para a data de entrada da nota.";
    }
}

} // namespace

int failedPosting(int company)
{
    const char* base = HostSession::kDatabaseName;
    std::vector<Inconsistencia> itens;
    {
        // The braces end this query's life before the registering statements run on the same
        // connection.
        db::Query notas(base);
        notas.setSql({"select n.sequencial_nota_entrada, n.numero_nota, n.serie,",
                      "       n.data_entrada, f.razao_social",
                      "  from lirva_mat.nota_entrada n, lirva_mat.fornecedor f",
                      " where f.codigo_fornecedor(+) = n.codigo_fornecedor",
                      "   and n.codigo_empresa = :empresa",
                      " order by n.data_entrada, n.sequencial_nota_entrada"});
        notas.setParamFloat("empresa", company);
        notas.open();
        // The first five invoices of the company.
        for (; !notas.eof() && itens.size() < 5; notas.next()) {
            const std::size_t i = itens.size();
            // Column 3 (data_entrada) gives the date and column 0 (sequencial_nota_entrada) the
            // key; the document is series, a dash and number, e.g. series "1" and number "123"
            // give "1-123"; odd positions get "DEVOLUCAO COMPRA".
            itens.push_back({notas.field(3).value(), notas.field(0).value(),
                             i % 2 ? "DEVOLUCAO COMPRA" : "NF ENTRADA",
                             notas.field(2).asString() + "-" + notas.field(1).asString(),
                             descricao(i, notas.field(4).asString())});
        }
    }
    // A company without invoices still gets a posting that fails.
    if (itens.empty())
        for (std::size_t i = 0; i < 2; ++i)
            itens.push_back({db::Variant::null(), db::Variant::fromInt(int(i) + 1),
                             "LANCAMENTO MANUAL", "", descricao(i + 1, "")});

    // One statement text; its parameters are bound again for each item, and each execSql registers
    // one row.
    db::Query registra(base);
    registra.setSqlText("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                        ":empresa, :data, :chave, :especie, :documento, :descricao); END;");
    for (const Inconsistencia& item : itens) {
        registra.setParamFloat("empresa", company);
        registra.setParam("data", item.data);
        registra.setParam("chave", item.chave);
        registra.setParamString("especie", item.especie);
        registra.setParamString("documento", item.documento);
        registra.setParamString("descricao", item.descricao);
        registra.execSql();
    }

    // The posting itself fails; its failure reaches the exception handler
    // as any failure inside a window of the plug-in would.
    db::Query contabiliza(base);
    contabiliza.setSqlText("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.simula_falha; END;");
    // Only a DatabaseError is handed to the handler; a call that returns normally raises
    // HostError, which this catch lets pass to the caller.
    try {
        contabiliza.execSql();
        throw HostError("the posting did not fail as staged");
    } catch (const db::DatabaseError&) {
        ui::handleException(std::current_exception());
    }
    // Counts every staged row, the fallback's two included.
    return int(itens.size());
}

bool isLookupList(const QString& list)
{
    // Exact, case-sensitive match on the two names openLookup knows.
    return list == QStringLiteral("companies") || list == QStringLiteral("materials");
}

std::optional<QStringList> openLookup(const QString& list, bool multiple)
{
    lookup::TF_PesquisaGlobal5Report dialogo;
    lookup::TParametrosPesquisa& p = dialogo.parametrosPesquisa;
    // With multiple, every row begins with a constant 0 column named SEL before the code column.
    const std::string sel = multiple ? "0 SEL, " : "";
    if (list == QStringLiteral("materials")) {
        // Materials for consumption count as inactive: the "Ativos" and
        // "Inativos" boxes then have rows on both sides.
        p.Sql = "SELECT " + sel +
                "m.CODIGO_MATERIAL, m.DESCRICAO, f.NOME FAMILIA, m.UNIDADE,\n"
                "       DECODE(m.TIPO_MATERIAL, 'C', 0, 1) ATIVO\n"
                "  FROM lirva_mat.material m, lirva_mat.familia f\n"
                " WHERE f.codigo_familia(+) = m.codigo_familia\n"
                " ORDER BY m.codigo_material";
    } else {
        // Only companies for which permissao_empresa returns 1 are listed.
        p.Sql = "SELECT " + sel +
                "e.CODIGO_EMPRESA, e.RAZAO_SOCIAL\n"
                "  FROM lirva_fis.empresa e\n"
                " WHERE lirva.permissao_empresa(e.codigo_empresa) = 1\n"
                " ORDER BY e.codigo_empresa";
    }
    p.ResultField = 1;
    p.DefaultField = 2;
    p.DefaultOperator = 3;
    p.utilizaMultiplasSelecao = multiple;
    // The dialog's optional result is returned as it is; no value means the dialog was cancelled.
    return dialogo.Open();
}

} // namespace lirva::host
