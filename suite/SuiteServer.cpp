/*
 * Serves the suite on an embedded SQLite connection. objects() reports what the translator must
 * know: the catalogue's objects, then those of each connection installer. install() sets up a
 * connection in a fixed order: it registers the server functions sharing one session, then the
 * session table module and the session tables script, then the installers, and last the
 * authorizer. Each SQLite failure it checks throws DatabaseError with the connection's error text.
 */
#include "suite/SuiteServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/ServerRegistry.h"
#include "suite/ServerSession.h"

#include <sqlite3.h>

namespace lirva::suite {

using db::DatabaseError;
using db::oracle::ObjectKind;
using db::oracle::ServerObject;
using db::sqlite::ConnectionState;
using db::oracle::ServerObject;
using namespace server;

std::vector<std::string> SuiteServer::schemas() const
{
    return suiteSchemas();
}

std::vector<ServerObject> SuiteServer::objects() const
{
    // The catalogue's objects, which install() and the connection
    // installers serve, and what other parts add.
    std::vector<ServerObject> result = suiteObjects();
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
    for (const Function& f : serverFunctions()) {
        const int rc =
            sqlite3_create_function_v2(db, f.sqliteName, f.arguments, f.flags, session, f.body,
                                       nullptr, nullptr, owned ? nullptr : destroySession);
        if (!owned && rc != SQLITE_OK) {
            // sqlite3_create_function_v2 calls the destructor itself on failure.
            throw DatabaseError(db::sqlite::oracleErrorText(db));
        }
        if (!owned) {
            owned = true;
            registerSession(db, session);
        }
        // A later function's failure still throws, but the session already belongs to the first
        // function and goes with the connection.
        if (rc != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    if (sqlite3_create_module_v2(db, kSessionTable, &sessionModule(), session, nullptr) !=
        SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    // Reads the module's table once, so a failure to connect it is raised here, inside install.
    const std::string connect = std::string("SELECT ATIVA FROM ") + kSessionTable;
    if (sqlite3_exec(db, connect.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));

    applySchemaScript(db, embeddedScript("session_tables"));

    for (const ConnectionInstaller& installer : connectionInstallers())
        if (installer.install)
            installer.install(db, state);
    // Set last, so the script and the installers' statements above never pass through it; it gets
    // the same session the functions share.
    sqlite3_set_authorizer(db, authorize, session);
}

} // namespace lirva::suite
