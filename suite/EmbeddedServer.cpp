#include "suite/EmbeddedServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sqlite3.h>

namespace lirva::suite {

using db::DatabaseError;
namespace fs = std::filesystem;

namespace {

// The role every user of the suite enables before working.
constexpr const char* kRole = "LIRVA_USER";

// The demo databases' role password (documented in suite/README.md); a real
// installation sets LIRVA_ROLE_PASSWORD.
constexpr const char* kDemoRolePassword = "LIRVADEMO2024ROLE0000000000PW";

struct Connection
{
    sqlite3* db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void run(sqlite3* db)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DatabaseError(sqlite3_errmsg(db));
    }
};

// Oracle's rule for an unquoted user name: a letter, then letters, digits,
// "_", "$" or "#", at most 128 characters.
void checkUserName(const std::string& user)
{
    bool valid =
        !user.empty() && user.size() <= 128 && std::isalpha(static_cast<unsigned char>(user[0]));
    for (char c : user)
        valid = valid &&
                (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    if (!valid)
        throw DatabaseError("ORA-00987: missing or invalid username(s): '" + user + "'");
}

void checkPassword(const std::string& password, const char* what)
{
    if (password.empty())
        throw DatabaseError(std::string("ORA-00988: missing or invalid password(s): the ") + what +
                            " password may not be empty");
}

std::string quoteIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Opens main.db of a database folder and attaches every schema.
void openFolder(Connection& c, const fs::path& base, int flags)
{
    const fs::path mainFile = base / "main.db";
    if (sqlite3_open_v2(mainFile.c_str(), &c.db, flags, nullptr) != SQLITE_OK)
        throw DatabaseError("Cannot open " + mainFile.string() + ": " +
                            (c.db ? sqlite3_errmsg(c.db) : "out of memory"));
    sqlite3_extended_result_codes(c.db, 1);
    for (const std::string& schema : SuiteServer::schemaNames()) {
        const fs::path file = base / (schema + ".db");
        if (!(flags & SQLITE_OPEN_CREATE) && !fs::is_regular_file(file))
            throw DatabaseError("ORA-01919: schema '" + db::upperName(schema) +
                                "' does not exist in the embedded database");
        Statement attach(c.db, ("ATTACH DATABASE ?1 AS " + quoteIdentifier(schema)).c_str());
        sqlite3_bind_text(attach.stmt, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        attach.run(c.db);
    }
}

void storeUser(sqlite3* db, const std::string& user, const std::string& password)
{
    const PasswordHash hash = hashPassword(password);
    Statement insert(
        db,
        "INSERT INTO main.SUITE_USUARIO (USUARIO, ITERACOES, SALT, HASH) VALUES (?1, ?2, ?3, ?4)");
    sqlite3_bind_text(insert.stmt, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.stmt, 2, hash.iterations);
    sqlite3_bind_blob(insert.stmt, 3, hash.salt.data(), int(hash.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert.stmt, 4, hash.hash.data(), int(hash.hash.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
        if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw DatabaseError("ORA-01920: user name '" + user +
                                "' conflicts with another user or role name");
        throw DatabaseError(sqlite3_errmsg(db));
    }
    Statement grant(db, "INSERT INTO main.SUITE_PAPEL_USUARIO (PAPEL, USUARIO) VALUES (?1, ?2)");
    sqlite3_bind_text(grant.stmt, 1, kRole, -1, SQLITE_STATIC);
    sqlite3_bind_text(grant.stmt, 2, user.c_str(), -1, SQLITE_TRANSIENT);
    grant.run(db);
}

void storeRole(sqlite3* db, const std::string& password)
{
    const PasswordHash hash = hashPassword(password);
    Statement insert(
        db, "INSERT INTO main.SUITE_PAPEL (PAPEL, ITERACOES, SALT, HASH) VALUES (?1, ?2, ?3, ?4)");
    sqlite3_bind_text(insert.stmt, 1, kRole, -1, SQLITE_STATIC);
    sqlite3_bind_int(insert.stmt, 2, hash.iterations);
    sqlite3_bind_blob(insert.stmt, 3, hash.salt.data(), int(hash.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert.stmt, 4, hash.hash.data(), int(hash.hash.size()), SQLITE_TRANSIENT);
    insert.run(db);
}

// The files createDatabase() makes, removed again when it fails.
std::vector<fs::path> databaseFiles(const fs::path& base)
{
    std::vector<fs::path> files{base / "main.db", base / "main.db-journal"};
    for (const std::string& schema : SuiteServer::schemaNames()) {
        files.push_back(base / (schema + ".db"));
        files.push_back(base / (schema + ".db-journal"));
    }
    return files;
}

} // namespace

void registerEmbeddedServer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::EngineSession::instance().registerDriver(
            std::make_shared<db::sqlite::SqliteDriver>(std::make_shared<SuiteServer>()));
    });
}

std::string rolePasswordSetting()
{
    const char* value = std::getenv("LIRVA_ROLE_PASSWORD");
    return value && *value ? std::string(value) : std::string(kDemoRolePassword);
}

void createDatabase(const std::string& folder, const std::string& user, const std::string& password)
{
    if (folder.empty())
        throw DatabaseError("No folder given for the new database");
    const std::string userName = db::upperName(user);
    checkUserName(userName);
    checkPassword(password, "user's");
    const std::string rolePassword = rolePasswordSetting();
    checkPassword(rolePassword, "role's");

    const fs::path base = fs::absolute(folder);
    std::error_code ec;
    bool createdFolder = false;
    if (fs::exists(base, ec)) {
        if (!fs::is_directory(base, ec))
            throw DatabaseError("Cannot create the database: " + base.string() +
                                " exists and is not a folder");
        if (!fs::is_empty(base, ec))
            throw DatabaseError("Cannot create the database: the folder " + base.string() +
                                " already exists and is not empty");
    } else {
        if (!fs::create_directories(base, ec))
            throw DatabaseError("Cannot create the folder " + base.string() + ": " + ec.message());
        createdFolder = true;
    }

    try {
        Connection c;
        openFolder(c, base, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        applySchemaScript(c.db, "BEGIN");
        applySchemaScript(c.db, embeddedScript("server_catalog"));
        applySchemaScript(c.db, embeddedScript("server_schema"));
        storeRole(c.db, rolePassword);
        storeUser(c.db, userName, password);
        {
            // The creating user sees every company.
            Statement grant(
                c.db,
                "INSERT INTO lirva.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, NULL)");
            sqlite3_bind_text(grant.stmt, 1, userName.c_str(), -1, SQLITE_TRANSIENT);
            grant.run(c.db);
        }
        for (const SchemaInstaller& installer : schemaInstallers()) {
            try {
                installer.install(c.db);
            } catch (const std::exception& e) {
                throw DatabaseError("Cannot create the database: " + installer.name + ": " +
                                    e.what());
            }
        }
        applySchemaScript(c.db, "COMMIT");
    } catch (...) {
        for (const fs::path& file : databaseFiles(base))
            fs::remove(file, ec);
        if (createdFolder)
            fs::remove(base, ec);
        throw;
    }
}

void createUser(const std::string& folder, const std::string& user, const std::string& password)
{
    const std::string userName = db::upperName(user);
    checkUserName(userName);
    checkPassword(password, "user's");
    const fs::path base = fs::absolute(folder);
    if (!fs::is_regular_file(base / "main.db"))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    Connection c;
    openFolder(c, base, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(c.db, 10000);
    applySchemaScript(c.db, "BEGIN IMMEDIATE");
    try {
        storeUser(c.db, userName, password);
        applySchemaScript(c.db, "COMMIT");
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void executeNativeScript(const std::string& folder, const std::string& sql)
{
    const fs::path base = fs::absolute(folder);
    if (!fs::is_regular_file(base / "main.db"))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    Connection c;
    openFolder(c, base, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(c.db, 10000);
    applySchemaScript(c.db, "BEGIN IMMEDIATE");
    try {
        applySchemaScript(c.db, sql);
        applySchemaScript(c.db, "COMMIT");
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string serverNameFor(const std::string& folder)
{
    return std::string(db::sqlite::kEmbeddedPrefix) +
           fs::absolute(folder).lexically_normal().string();
}

db::ParamList connectionParams(const std::string& folder, const std::string& user,
                               const std::string& password)
{
    return {{"SERVER NAME", serverNameFor(folder)}, {"USER NAME", user}, {"PASSWORD", password}};
}

} // namespace lirva::suite
