#pragma once
// What the parts of the suite's embedded server share (SuiteServer.h): the
// per-connection session, its statements and values, the functions and
// procedures it registers (ServerFunctions.cpp), the session's table that
// ends it (SessionTable.cpp) and the authorizer that guards the catalog
// (ServerAuthorizer.cpp). Internal to the suite library.

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/ServerExtension.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/ServerRegistry.h"

#include <optional>
#include <span>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lirva::suite::server {

using db::DatabaseError;
using db::oracle::ObjectKind;
using db::oracle::ServerObject;
using db::sqlite::AccountChange;
using db::sqlite::ConnectionState;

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

// The session of a connection (install() registers it; SQLite's destroy of
// the first function forgets and deletes it), for the login and SET ROLE,
// which receive only the connection.
Session* sessionOf(sqlite3* db);
void registerSession(sqlite3* db, Session* session);
void destroySession(void* p);

inline Session& sessionFrom(sqlite3_context* ctx)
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
    // Runs a statement without rows.
    void run(sqlite3* db)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string columnBytes(sqlite3_stmt* stmt, int column);
std::string valueText(sqlite3_value* v);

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
std::optional<double> numberArgument(sqlite3_value* v, const ConnectionState& state);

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

// --- what install() registers --------------------------------------------------

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Function
{
    // The catalogue's object it serves (dotted, lower case; its kind is the
    // catalogue's); nullptr for the server's internal helpers.
    const char* oracleName;
    const char* sqliteName;
    int arguments;
    int flags;
    Body body;
};

// The functions and procedures of the suite's packages, the national
// settings and the implicit conversions.
std::span<const Function> serverFunctions();

// The eponymous table whose disconnect ends the session at close.
inline constexpr const char* kSessionTable = "lirva_suite_sessao";
const sqlite3_module& sessionModule();

// The authorizer of every statement of a session (sqlite3_set_authorizer,
// with the session as its argument).
int authorize(void* p, int action, const char* a1, const char* a2, const char* database,
              const char* trigger);

} // namespace lirva::suite::server
