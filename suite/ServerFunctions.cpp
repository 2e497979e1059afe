#include "suite/ServerSession.h"

#include "platform/db/NameMatch.h"
#include "suite/ErrorMessages.h"
#include "suite/NlsConversion.h"

#include <cmath>
#include <variant>

namespace lirva::suite::server {

namespace {

// --- national settings and implicit conversions --------------------------------

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**)
{
    ConnectionState& state = *sessionFrom(ctx).state;
    state.dateFormat = "DD/MM/YYYY";
    state.decimalSeparator = ',';
    state.groupSeparator = '.';
    sqlite3_result_null(ctx);
}

// Converts a text argument with `convert`, which sets the result; other
// values pass unchanged and an empty text (Oracle's null) reads as null.
template <typename Convert>
void convertText(sqlite3_context* ctx, sqlite3_value* value, Convert&& convert)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, value);
        return;
    }
    guarded(ctx, [&] {
        const std::string text = valueText(value);
        if (text.empty()) {
            sqlite3_result_null(ctx);
            return;
        }
        convert(text);
    });
}

// Text to number by the session's settings; other values pass unchanged.
void nlsToNumberFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    convertText(ctx, argv[0], [&](const std::string& text) {
        const NlsNumber n = nlsToNumber(text, *sessionFrom(ctx).state);
        if (std::holds_alternative<long long>(n))
            sqlite3_result_int64(ctx, std::get<long long>(n));
        else
            sqlite3_result_double(ctx, std::get<double>(n));
    });
}

// Text to date by the session's date format; other values pass unchanged.
void nlsToDateFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    convertText(ctx, argv[0], [&](const std::string& text) {
        sqlite3_result_double(ctx, nlsToDate(text, sessionFrom(ctx).state->dateFormat));
    });
}

// --- PKG_LIRVA: the session's current company ------------------------------------

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        ConnectionState& state = *sessionFrom(ctx).state;
        const std::optional<double> empresa = numberArgument(argv[0], state);
        if (empresa)
            state.empresa = std::llround(*empresa);
        else
            state.empresa.reset();
        sqlite3_result_null(ctx);
    });
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    const ConnectionState& state = *sessionFrom(ctx).state;
    if (state.empresa)
        sqlite3_result_int64(ctx, *state.empresa);
    else
        sqlite3_result_null(ctx);
}

// --- company permission ---------------------------------------------------------

// 1 when a row grants the company to the session's user, or a row without a
// company grants them all.
bool permitted(Session& session, long long codigo)
{
    // Two index searches: an OR of both conditions would scan the user's rows.
    static const char* const sql =
        "SELECT 1 FROM lirva.USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2 "
        "UNION ALL "
        "SELECT 1 FROM lirva.USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA IS NULL "
        "LIMIT 1";
    ServerAccess access(session);
    sqlite3_stmt* stmt = session.permissao;
    if (!stmt && sqlite3_prepare_v3(session.db, nativeSql(sql).c_str(), -1,
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(session.db));
    if (session.tableConnected)
        session.permissao = stmt;
    struct Done
    {
        Session& session;
        sqlite3_stmt* stmt;
        ~Done()
        {
            if (stmt == session.permissao) {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            } else {
                sqlite3_finalize(stmt);
            }
        }
    } done{session, stmt};
    const std::string& user = session.state->user;
    db::sqlite::checkBind(
        sqlite3_bind_text(stmt, 1, user.c_str(), static_cast<int>(user.size()), SQLITE_STATIC));
    db::sqlite::checkBind(sqlite3_bind_int64(stmt, 2, codigo));
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(db::sqlite::oracleErrorText(session.db));
    return rc == SQLITE_ROW;
}

void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        Session& session = sessionFrom(ctx);
        const std::optional<double> codigo = numberArgument(argv[0], *session.state);
        if (!codigo || std::trunc(*codigo) != *codigo) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        sqlite3_result_int(ctx, permitted(session, static_cast<long long>(*codigo)) ? 1 : 0);
    });
}

// --- PKG_ERRO -------------------------------------------------------------------

void mensagemErroFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        std::optional<std::string> raw;
        if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
            raw = valueText(argv[0]);
        Session& session = sessionFrom(ctx);
        ServerAccess access(session);
        const std::string message = mensagemErro(session.db, raw);
        sqlite3_result_text(ctx, message.c_str(), static_cast<int>(message.size()),
                            SQLITE_TRANSIENT);
    });
}

// --- PKG_INCONSISTENCIA_CONTABIL ------------------------------------------------

// registra_inconsistencia(codigo_empresa, data, chave, especie, documento,
// descricao_erro): one inconsistency of the posting that is running.
void registraInconsistencia(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        Session& session = sessionFrom(ctx);
        Inconsistencia item;
        item.codigoEmpresa = Cell::of(argv[0]);
        // A date sent as text is read by the session's date format now, so a
        // bad one fails the call that brought it.
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT && sqlite3_value_bytes(argv[1]) > 0)
            item.data = Cell::ofReal(nlsToDate(valueText(argv[1]), session.state->dateFormat));
        else if (sqlite3_value_type(argv[1]) != SQLITE_TEXT)
            item.data = Cell::of(argv[1]);
        item.chave = Cell::of(argv[2]);
        item.especie = Cell::of(argv[3]);
        item.documento = Cell::of(argv[4]);
        item.descricaoErro = Cell::of(argv[5]);
        session.inconsistencias.push_back(std::move(item));
        sqlite3_result_null(ctx);
    });
}

// The failure of a posting: the marker CTB_ONLINE tells the error handler to
// have the inconsistencies written and listed.
void simulaFalha(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string message = "Contabilização não efetuada: existem inconsistências contábeis.";
    if (argc > 0 && sqlite3_value_type(argv[0]) != SQLITE_NULL)
        message = valueText(argv[0]);
    const std::string text = "ORA-20100: CTB_ONLINE - " + message;
    sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
}

void gravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [&] {
        Session& session = sessionFrom(ctx);
        // The rows go to the session's own table: only this connection sees
        // them, and writing them takes no lock on the database.
        Statement insert(session.db,
                         "INSERT INTO temp.INCONSISTENCIA_CONTABILIZACAO "
                         "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // All or nothing: a failure half-way leaves neither rows nor a loss.
        if (sqlite3_exec(session.db, "SAVEPOINT grava_inconsistencia", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(session.db));
        try {
            for (const Inconsistencia& item : session.inconsistencias) {
                sqlite3_reset(insert.stmt);
                item.codigoEmpresa.bind(insert.stmt, 1);
                item.data.bind(insert.stmt, 2);
                item.chave.bind(insert.stmt, 3);
                item.especie.bind(insert.stmt, 4);
                item.documento.bind(insert.stmt, 5);
                item.descricaoErro.bind(insert.stmt, 6);
                if (sqlite3_step(insert.stmt) != SQLITE_DONE)
                    throw DatabaseError(db::sqlite::oracleErrorText(session.db));
            }
        } catch (const std::exception& error) {
            // Rows half written must not stay: a savepoint that cannot be
            // rolled back is said with the failure.
            if (sqlite3_exec(session.db,
                             "ROLLBACK TO grava_inconsistencia; RELEASE grava_inconsistencia",
                             nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DatabaseError(std::string(error.what()) + "\n" +
                                    db::sqlite::oracleErrorText(session.db) +
                                    " (the inconsistencies written so far could not be undone)");
            throw;
        }
        if (sqlite3_exec(session.db, "RELEASE grava_inconsistencia", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(session.db));
        // Written once: a second call does not write them again.
        session.inconsistencias.clear();
        sqlite3_result_null(ctx);
    });
}

void zeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**)
{
    sessionFrom(ctx).inconsistencias.clear();
    sqlite3_result_null(ctx);
}

// Inconsistencies the package holds and has not written yet.
void quantidadeInconsistencias(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(sessionFrom(ctx).inconsistencias.size()));
}

// Procedures change the session or the tables: they may only be called by
// a statement, never from a trigger or a view. The functions that only read
// may be used anywhere; none is deterministic, as each depends on the
// session or on tables.
constexpr int kProcedure = SQLITE_UTF8 | SQLITE_DIRECTONLY;
constexpr int kReader = SQLITE_UTF8 | SQLITE_INNOCUOUS;

const Function kFunctions[] = {
    {"lirva.set_nls_parameters", "lirva__set_nls_parameters", 0, kProcedure, setNlsParameters},
    {"lirva.pkg_lirva.set_empresa", "lirva__pkg_lirva__set_empresa", 1, kProcedure, setEmpresa},
    {"lirva.pkg_lirva.get_empresa", "lirva__pkg_lirva__get_empresa", 0, kReader, getEmpresa},
    {"lirva.permissao_empresa", "lirva__permissao_empresa", 1, kReader, permissaoEmpresa},
    {"lirva.pkg_erro.mensagem_erro", "lirva__pkg_erro__mensagem_erro", 1, kReader, mensagemErroFn},
    {"lirva_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0, kProcedure,
     gravaInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, kProcedure,
     zeraInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.registra_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__registra_inconsistencia", 6, kProcedure,
     registraInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.simula_falha",
     "lirva_fis__pkg_inconsistencia_contabil__simula_falha", -1, kProcedure, simulaFalha},
    {"lirva_fis.pkg_inconsistencia_contabil.quantidade_inconsistencias",
     "lirva_fis__pkg_inconsistencia_contabil__quantidade_inconsistencias", 0, kReader,
     quantidadeInconsistencias},
    // Implicit conversions of the selection table's triggers.
    {nullptr, "lirva_nls_to_number", 1, kReader, nlsToNumberFn},
    {nullptr, "lirva_nls_to_date", 1, kReader, nlsToDateFn},
};

} // namespace

std::span<const Function> serverFunctions()
{
    return kFunctions;
}

} // namespace lirva::suite::server
