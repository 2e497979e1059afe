#include "suite/SuiteServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/Accounts.h"
#include "suite/ErrorMessages.h"
#include "suite/NlsConversion.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>
#include <variant>

namespace lirva::suite {

using db::DatabaseError;
using db::sqlite::AccountChange;
using db::sqlite::ConnectionState;
using db::sqlite::ObjectKind;
using db::sqlite::ServerObject;

namespace {

// A value kept beyond the call that brought it.
struct Cell
{
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;

    static Cell of(sqlite3_value* v)
    {
        Cell c;
        c.type = sqlite3_value_type(v);
        if (c.type == SQLITE_INTEGER)
            c.integer = sqlite3_value_int64(v);
        else if (c.type == SQLITE_FLOAT)
            c.real = sqlite3_value_double(v);
        else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
            const void* data = c.type == SQLITE_TEXT
                                   ? static_cast<const void*>(sqlite3_value_text(v))
                                   : sqlite3_value_blob(v);
            if (data)
                c.bytes.assign(static_cast<const char*>(data),
                               static_cast<std::size_t>(sqlite3_value_bytes(v)));
        }
        return c;
    }
    static Cell ofReal(double v)
    {
        Cell c;
        c.type = SQLITE_FLOAT;
        c.real = v;
        return c;
    }
    void bind(sqlite3_stmt* stmt, int index) const
    {
        switch (type) {
        case SQLITE_INTEGER:
            db::sqlite::checkBind(sqlite3_bind_int64(stmt, index, integer));
            break;
        case SQLITE_FLOAT:
            db::sqlite::checkBind(sqlite3_bind_double(stmt, index, real));
            break;
        case SQLITE_TEXT:
            db::sqlite::checkBind(sqlite3_bind_text(
                stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
            break;
        case SQLITE_BLOB:
            db::sqlite::checkBind(sqlite3_bind_blob(
                stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
            break;
        default:
            db::sqlite::checkBind(sqlite3_bind_null(stmt, index));
            break;
        }
    }
};

// One inconsistency of a failed posting, held by the package until it is
// written (grava_inconsistencia) or forgotten (zera_inconsistencia).
struct Inconsistencia
{
    Cell codigoEmpresa, data, chave, especie, documento, descricaoErro;
};

// What the server keeps per connection besides the shared ConnectionState.
struct Session
{
    sqlite3* db = nullptr;
    ConnectionState* state = nullptr;

    // The permission look-up, prepared once. Cached only while the session's
    // table is connected: SQLite disconnects it at close before it checks for
    // unfinalized statements, and that is where the statement is finalized.
    bool tableConnected = false;
    // Set while the server itself reads its catalog (logins, SET ROLE).
    bool catalogAccess = false;
    // Set while a server object runs its own statement for the session (the
    // permission look-up, the messages, the posting package's insert): the
    // object decides what it does, whatever the user's rights.
    int serverAccess = 0;
    // The user's rights, read at login: the administrator changes anything
    // but the catalog; a holder of LIRVA_USER reads the suite's data once
    // the session has enabled the role with its password (SET ROLE), as with
    // Oracle's password-protected role.
    bool administrator = false;
    bool userRole = false;
    bool userRights() const { return userRole && state->roleEnabled; }
    sqlite3_stmt* permissao = nullptr;

    void releaseStatements()
    {
        sqlite3_finalize(permissao);
        permissao = nullptr;
    }

    std::vector<Inconsistencia> inconsistencias;
};

// Sessions by connection, so that the login and SET ROLE, which receive only
// the connection, reach the session of install().
std::mutex g_sessionsMutex;
std::unordered_map<sqlite3*, Session*> g_sessions;

Session* sessionOf(sqlite3* db)
{
    std::lock_guard lock(g_sessionsMutex);
    const auto it = g_sessions.find(db);
    return it == g_sessions.end() ? nullptr : it->second;
}

void destroySession(void* p)
{
    auto* session = static_cast<Session*>(p);
    {
        std::lock_guard lock(g_sessionsMutex);
        const auto it = g_sessions.find(session->db);
        if (it != g_sessions.end() && it->second == session)
            g_sessions.erase(it);
    }
    delete session;
}

Session& sessionFrom(sqlite3_context* ctx)
{
    return *static_cast<Session*>(sqlite3_user_data(ctx));
}

// Runs a server object's own statements with the server's rights.
struct ServerAccess
{
    Session& session;
    explicit ServerAccess(Session& s) : session(s) { ++session.serverAccess; }
    ~ServerAccess() { --session.serverAccess; }
    ServerAccess(const ServerAccess&) = delete;
    ServerAccess& operator=(const ServerAccess&) = delete;
};

struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string columnBytes(sqlite3_stmt* stmt, int column)
{
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::string valueText(sqlite3_value* v)
{
    const unsigned char* text = sqlite3_value_text(v);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_value_bytes(v)))
                : std::string();
}

// Runs a function body; a failure becomes the SQL error of the call.
template <typename Body> void guarded(sqlite3_context* ctx, Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// A number argument: numbers as they are, text by the national settings.
std::optional<double> numberArgument(sqlite3_value* v, const ConnectionState& state)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const std::string text = valueText(v);
        if (text.empty()) // Oracle's empty text is null
            return std::nullopt;
        const NlsNumber n = nlsToNumber(text, state);
        return std::holds_alternative<long long>(n) ? static_cast<double>(std::get<long long>(n))
                                                    : std::get<double>(n);
    }
    }
}

// --- national settings and implicit conversions --------------------------------

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**)
{
    ConnectionState& state = *sessionFrom(ctx).state;
    state.dateFormat = "DD/MM/YYYY";
    state.decimalSeparator = ',';
    state.groupSeparator = '.';
    sqlite3_result_null(ctx);
}

// Text to number by the session's settings; other values pass unchanged.
void nlsToNumberFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    guarded(ctx, [&] {
        const std::string text = valueText(argv[0]);
        if (text.empty()) {
            sqlite3_result_null(ctx);
            return;
        }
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
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    guarded(ctx, [&] {
        const std::string text = valueText(argv[0]);
        if (text.empty()) {
            sqlite3_result_null(ctx);
            return;
        }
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

// --- the session's table -------------------------------------------------------
// An empty eponymous table whose only purpose is its disconnect at close.

struct SessionTable
{
    sqlite3_vtab base;
    Session* session;
};

struct SessionCursor
{
    sqlite3_vtab_cursor base;
};

int sessionTableConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(ATIVA INTEGER)");
    if (rc != SQLITE_OK)
        return rc;
    auto* table = new SessionTable{};
    table->session = static_cast<Session*>(aux);
    table->session->tableConnected = true;
    *out = &table->base;
    return SQLITE_OK;
}

int sessionTableDisconnect(sqlite3_vtab* vtab)
{
    auto* table = reinterpret_cast<SessionTable*>(vtab);
    table->session->tableConnected = false;
    table->session->releaseStatements();
    delete table;
    return SQLITE_OK;
}

int sessionTableBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    info->estimatedCost = 1;
    info->estimatedRows = 0;
    return SQLITE_OK;
}

int sessionTableOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = &(new SessionCursor{})->base;
    return SQLITE_OK;
}

int sessionTableClose(sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<SessionCursor*>(cursor);
    return SQLITE_OK;
}

int sessionTableFilter(sqlite3_vtab_cursor*, int, const char*, int, sqlite3_value**)
{
    return SQLITE_OK;
}

int sessionTableNext(sqlite3_vtab_cursor*)
{
    return SQLITE_OK;
}

int sessionTableEof(sqlite3_vtab_cursor*)
{
    return 1;
}

int sessionTableColumn(sqlite3_vtab_cursor*, sqlite3_context* ctx, int)
{
    sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int sessionTableRowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid)
{
    *rowid = 0;
    return SQLITE_OK;
}

sqlite3_module makeSessionModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only
    m.xConnect = sessionTableConnect;
    m.xBestIndex = sessionTableBestIndex;
    m.xDisconnect = sessionTableDisconnect;
    m.xDestroy = sessionTableDisconnect;
    m.xOpen = sessionTableOpen;
    m.xClose = sessionTableClose;
    m.xFilter = sessionTableFilter;
    m.xNext = sessionTableNext;
    m.xEof = sessionTableEof;
    m.xColumn = sessionTableColumn;
    m.xRowid = sessionTableRowid;
    return m;
}

const sqlite3_module kSessionModule = makeSessionModule();
constexpr const char* kSessionTable = "lirva_suite_sessao";

// --- the server's catalog ----------------------------------------------------
// The users' and roles' hashes in main.db are the server's own: no statement
// of a session may read or change them, as Oracle's users cannot read its
// dictionary of passwords.

bool isCatalogTable(const char* database, const char* table)
{
    if (!database || !table || std::strcmp(database, "main") != 0)
        return false;
    return sqlite3_strnicmp(table, "SUITE_", 6) == 0;
}

bool isTemp(const char* database)
{
    return database && std::strcmp(database, "temp") == 0;
}

// Rights on every statement, checked as SQLite prepares it. The catalog is
// the server's alone. The session's own tables (temp: selection lists,
// session rows, the posting's inconsistencies) are its user's. The
// administrator changes everything else; a holder of LIRVA_USER reads it.
int authorize(void* p, int action, const char* a1, const char* a2, const char* database,
              const char*)
{
    const auto* session = static_cast<const Session*>(p);
    if (session->catalogAccess)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return isTemp(database) || session->serverAccess > 0 || session->administrator ||
                       session->userRights()
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return isTemp(database) || session->serverAccess > 0 || session->administrator
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_DROP_TABLE:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
        if (isCatalogTable(database, a2))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ALTER_TABLE:
        if (isCatalogTable(a1, a2))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        // The file set is the server's: a session attaches nothing, also not
        // main.db a second time under another name.
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

// Lets the server read its catalog for the length of one operation.
struct CatalogAccess
{
    Session* session;
    explicit CatalogAccess(sqlite3* db) : session(sessionOf(db))
    {
        if (session)
            session->catalogAccess = true;
    }
    ~CatalogAccess()
    {
        if (session)
            session->catalogAccess = false;
    }
    CatalogAccess(const CatalogAccess&) = delete;
    CatalogAccess& operator=(const CatalogAccess&) = delete;
};

// --- registration ---------------------------------------------------------------

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Function
{
    const char* oracleName; // dotted, lower case; nullptr for the server's internal helpers
    const char* sqliteName;
    ObjectKind kind;
    int arguments;
    int flags;
    Body body;
};

// Procedures change the session or the tables: they may only be called by
// a statement, never from a trigger or a view. The functions that only read
// may be used anywhere; none is deterministic, as each depends on the
// session or on tables.
constexpr int kProcedure = SQLITE_UTF8 | SQLITE_DIRECTONLY;
constexpr int kReader = SQLITE_UTF8 | SQLITE_INNOCUOUS;

const Function kFunctions[] = {
    {"lirva.set_nls_parameters", "lirva__set_nls_parameters", ObjectKind::Procedure, 0, kProcedure,
     setNlsParameters},
    {"lirva.pkg_lirva.set_empresa", "lirva__pkg_lirva__set_empresa", ObjectKind::Procedure, 1,
     kProcedure, setEmpresa},
    {"lirva.pkg_lirva.get_empresa", "lirva__pkg_lirva__get_empresa", ObjectKind::ScalarFunction, 0,
     kReader, getEmpresa},
    {"lirva.permissao_empresa", "lirva__permissao_empresa", ObjectKind::ScalarFunction, 1, kReader,
     permissaoEmpresa},
    {"lirva.pkg_erro.mensagem_erro", "lirva__pkg_erro__mensagem_erro", ObjectKind::ScalarFunction,
     1, kReader, mensagemErroFn},
    {"lirva_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", ObjectKind::Procedure, 0,
     kProcedure, gravaInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", ObjectKind::Procedure, 0,
     kProcedure, zeraInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.registra_inconsistencia",
     "lirva_fis__pkg_inconsistencia_contabil__registra_inconsistencia", ObjectKind::Procedure, 6,
     kProcedure, registraInconsistencia},
    {"lirva_fis.pkg_inconsistencia_contabil.simula_falha",
     "lirva_fis__pkg_inconsistencia_contabil__simula_falha", ObjectKind::Procedure, -1, kProcedure,
     simulaFalha},
    {"lirva_fis.pkg_inconsistencia_contabil.quantidade_inconsistencias",
     "lirva_fis__pkg_inconsistencia_contabil__quantidade_inconsistencias",
     ObjectKind::ScalarFunction, 0, kReader, quantidadeInconsistencias},
    // Implicit conversions of the selection table's triggers.
    {nullptr, "lirva_nls_to_number", ObjectKind::ScalarFunction, 1, kReader, nlsToNumberFn},
    {nullptr, "lirva_nls_to_date", ObjectKind::ScalarFunction, 1, kReader, nlsToDateFn},
};

std::string roleErrorText(const std::string& role)
{
    return "ORA-01979: missing or invalid password for role '" + role + "'";
}

} // namespace

const std::vector<std::string>& SuiteServer::schemaNames()
{
    static const std::vector<std::string> names = {
        "lirva", "lirva_fis", "lirva_fin", "lirva_mat", "lirva_ger", "lirva_ven", "lirva_nfe"};
    return names;
}

std::vector<std::string> SuiteServer::schemas() const
{
    return schemaNames();
}

std::vector<ServerObject> SuiteServer::objects() const
{
    std::vector<ServerObject> result;
    // session_tables.sql
    result.push_back({"lirva.clausula_in", ObjectKind::SessionTable, {}});
    result.push_back({"lirva.lirva_session", ObjectKind::SessionTable, {}});
    result.push_back({"lirva_fis.inconsistencia_contabilizacao", ObjectKind::SessionTable, {}});
    for (const Function& f : kFunctions)
        if (f.oracleName)
            result.push_back({f.oracleName, f.kind, {}});
    for (const ConnectionInstaller& installer : connectionInstallers())
        result.insert(result.end(), installer.objects.begin(), installer.objects.end());
    return result;
}

void SuiteServer::install(sqlite3* db, ConnectionState* state)
{
    auto* session = new Session;
    session->db = db;
    session->state = state;
    // The first function owns the session: SQLite destroys it with the connection.
    bool owned = false;
    for (const Function& f : kFunctions) {
        const int rc =
            sqlite3_create_function_v2(db, f.sqliteName, f.arguments, f.flags, session, f.body,
                                       nullptr, nullptr, owned ? nullptr : destroySession);
        if (!owned && rc != SQLITE_OK) {
            // sqlite3_create_function_v2 calls the destructor itself on failure.
            throw DatabaseError(db::sqlite::oracleErrorText(db));
        }
        if (!owned) {
            owned = true;
            std::lock_guard lock(g_sessionsMutex);
            g_sessions[db] = session;
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    if (sqlite3_create_module_v2(db, kSessionTable, &kSessionModule, session, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    const std::string connect = std::string("SELECT ATIVA FROM ") + kSessionTable;
    if (sqlite3_exec(db, connect.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));

    applySchemaScript(db, embeddedScript("session_tables"));

    for (const ConnectionInstaller& installer : connectionInstallers())
        if (installer.install)
            installer.install(db, state);
    sqlite3_set_authorizer(db, authorize, session);
}

void SuiteServer::authenticate(sqlite3* db, const std::string& user, const std::string& password)
{
    const std::string name = db::upperName(user);
    CatalogAccess access(db);
    Statement read(db, "SELECT SALT, HASH, ITERACOES FROM main.SUITE_USUARIO WHERE USUARIO = ?1");
    db::sqlite::checkBind(sqlite3_bind_text(read.stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT));
    const int rc = sqlite3_step(read.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    bool valid = false;
    if (rc == SQLITE_ROW) {
        PasswordHash stored;
        stored.salt = columnBytes(read.stmt, 0);
        stored.hash = columnBytes(read.stmt, 1);
        stored.iterations = sqlite3_column_int(read.stmt, 2);
        valid = verifyPassword(password, stored);
    } else {
        spendVerificationTime(password);
    }
    if (!valid || name.empty())
        throw DatabaseError("ORA-01017: invalid username/password; logon denied");
    if (Session* session = sessionOf(db)) {
        session->state->user = name;
        session->state->roleEnabled = false;
        session->administrator = isAdministrator(db, name);
        session->userRole = roleGranted(db, kUserRole, name);
    }
}

void SuiteServer::setRole(sqlite3* db, ConnectionState* state, const std::string& role,
                          const std::string& password)
{
    const std::string name = db::upperName(role);
    CatalogAccess access(db);
    Statement read(db, "SELECT p.SALT, p.HASH, p.ITERACOES, "
                       "       EXISTS (SELECT 1 FROM main.SUITE_PAPEL_USUARIO u "
                       "                WHERE u.PAPEL = p.PAPEL AND u.USUARIO = ?2) "
                       "  FROM main.SUITE_PAPEL p WHERE p.PAPEL = ?1");
    db::sqlite::checkBind(sqlite3_bind_text(read.stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT));
    db::sqlite::checkBind(
        sqlite3_bind_text(read.stmt, 2, state->user.c_str(), -1, SQLITE_TRANSIENT));
    const int rc = sqlite3_step(read.stmt);
    if (rc == SQLITE_DONE)
        throw DatabaseError("ORA-01919: role '" + name + "' does not exist");
    if (rc != SQLITE_ROW)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    if (sqlite3_column_int(read.stmt, 3) == 0)
        throw DatabaseError("ORA-01924: role '" + name + "' not granted or does not exist");
    PasswordHash stored;
    stored.salt = columnBytes(read.stmt, 0);
    stored.hash = columnBytes(read.stmt, 1);
    stored.iterations = sqlite3_column_int(read.stmt, 2);
    if (!verifyPassword(password, stored))
        throw DatabaseError(roleErrorText(name));
    // Enabling a role disables the others, as Oracle's SET ROLE does.
    state->roleEnabled = name == kUserRole;
}

void SuiteServer::changeAccount(sqlite3* db, ConnectionState* state, const AccountChange& change)
{
    using Kind = AccountChange::Kind;
    Session* session = sessionOf(db);
    const bool administrator = session && session->administrator;
    // A user may change his own password; everything else is the
    // administrator's.
    const bool ownPassword = change.kind == Kind::AlterUser && change.users.size() == 1 &&
                             change.users.front() == state->user;
    if (!administrator && !ownPassword)
        throw DatabaseError("ORA-01031: insufficient privileges");

    for (const std::string& user : change.users)
        checkUserName(user);
    if (change.kind == Kind::CreateUser || change.kind == Kind::AlterUser)
        checkPassword(change.password, "user's");

    CatalogAccess access(db);
    // Like Oracle's DDL, an account statement ends the session's transaction
    // with a commit and is committed by itself.
    if (!sqlite3_get_autocommit(db) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    try {
        for (const std::string& role : change.roles)
            if (!roleExists(db, role))
                throw DatabaseError("ORA-01919: role '" + role + "' does not exist");
        for (const std::string& user : change.users) {
            if (change.kind != Kind::CreateUser && !userExists(db, user))
                throw DatabaseError("ORA-01918: user '" + user + "' does not exist");
            switch (change.kind) {
            case Kind::CreateUser:
                insertUser(db, user, change.password, false);
                break;
            case Kind::AlterUser:
                updatePassword(db, user, change.password);
                break;
            case Kind::DropUser:
                if (user == state->user)
                    throw DatabaseError(
                        "ORA-01940: cannot drop a user that is currently connected");
                if (isAdministrator(db, user))
                    throw DatabaseError("ORA-28014: cannot drop administrative user " + user);
                deleteUser(db, user);
                break;
            case Kind::Grant:
                for (const std::string& role : change.roles)
                    grantRole(db, role, user);
                break;
            case Kind::Revoke:
                for (const std::string& role : change.roles) {
                    if (!roleGranted(db, role, user))
                        throw DatabaseError("ORA-01951: ROLE '" + role + "' not granted to '" +
                                            user + "'");
                    revokeRole(db, role, user);
                }
                break;
            }
        }
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string text = db::sqlite::oracleErrorText(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DatabaseError(text);
    }
}

} // namespace lirva::suite
