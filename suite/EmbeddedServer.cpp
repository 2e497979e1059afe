#include "suite/EmbeddedServer.h"

#include "platform/db/SecretText.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/Accounts.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <string_view>
#include <unistd.h>

namespace lirva::suite {

using db::DatabaseError;
namespace fs = std::filesystem;

namespace {

// The file of a database folder that keeps the role password the database
// was given when no setting named one; only its owner may read it.
constexpr const char* kRolePasswordFile = "role_password";

// Characters and length of a role password (upper-case letters and digits).
constexpr std::string_view kRoleAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRolePasswordLength = 29;

std::string randomRolePassword()
{
    std::string out;
    while (out.size() < kRolePasswordLength) {
        unsigned char bytes[64];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw DatabaseError("Cannot create the database: no random numbers for its role "
                                "password");
        // 252 = 7 * 36: larger bytes are dropped so that every character is
        // equally likely.
        for (unsigned char b : bytes)
            if (b < 252 && out.size() < kRolePasswordLength)
                out += kRoleAlphabet[b % kRoleAlphabet.size()];
    }
    return out;
}

// Creates an empty file readable and writable by its owner only; SQLite
// gives its journals the same mode.
void createPrivateFile(const fs::path& file, const std::string& content = {})
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError("Cannot create " + file.string() + ": " + std::strerror(errno));
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            throw DatabaseError("Cannot write " + file.string() + ": " + reason);
        }
        written += std::size_t(n);
    }
    if (::close(fd) != 0)
        throw DatabaseError("Cannot write " + file.string() + ": " + std::strerror(errno));
}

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
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void run(sqlite3* db)
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
};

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
        throw DatabaseError(
            db::sqlite::oracleErrorText(c.db ? sqlite3_extended_errcode(c.db) : SQLITE_NOMEM,
                                        "cannot open " + mainFile.string() + ": " +
                                            (c.db ? sqlite3_errmsg(c.db) : "out of memory")));
    sqlite3_extended_result_codes(c.db, 1);
    for (const std::string& schema : SuiteServer::schemaNames()) {
        const fs::path file = base / (schema + ".db");
        if (!(flags & SQLITE_OPEN_CREATE) && !fs::is_regular_file(file))
            throw DatabaseError("ORA-01919: schema '" + db::upperName(schema) +
                                "' does not exist in the embedded database");
        Statement attach(c.db, ("ATTACH DATABASE ?1 AS " + quoteIdentifier(schema)).c_str());
        db::sqlite::checkBind(
            sqlite3_bind_text(attach.stmt, 1, file.c_str(), -1, SQLITE_TRANSIENT));
        attach.run(c.db);
    }
}

// A user with the role every user of the suite holds.
void storeUser(sqlite3* db, const std::string& user, const std::string& password,
               bool administrator)
{
    insertUser(db, user, password, administrator);
    grantRole(db, kUserRole, user);
}

void storeRole(sqlite3* db, const std::string& password)
{
    const PasswordHash hash = hashPassword(password);
    Statement insert(
        db, "INSERT INTO main.SUITE_PAPEL (PAPEL, ITERACOES, SALT, HASH) VALUES (?1, ?2, ?3, ?4)");
    db::sqlite::checkBind(sqlite3_bind_text(insert.stmt, 1, kUserRole, -1, SQLITE_STATIC));
    db::sqlite::checkBind(sqlite3_bind_int(insert.stmt, 2, hash.iterations));
    db::sqlite::checkBind(sqlite3_bind_blob(insert.stmt, 3, hash.salt.data(), int(hash.salt.size()),
                                            SQLITE_TRANSIENT));
    db::sqlite::checkBind(sqlite3_bind_blob(insert.stmt, 4, hash.hash.data(), int(hash.hash.size()),
                                            SQLITE_TRANSIENT));
    insert.run(db);
}

// The files createDatabase() makes, removed again when it fails.
std::vector<fs::path> databaseFiles(const fs::path& base)
{
    std::vector<fs::path> files{base / "main.db", base / "main.db-journal",
                                base / kRolePasswordFile};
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

std::string rolePasswordSetting(const std::string& folder)
{
    const char* value = std::getenv("LIRVA_ROLE_PASSWORD");
    if (value && *value)
        return value;
    const fs::path file = fs::absolute(folder) / kRolePasswordFile;
    std::ifstream in(file, std::ios::binary);
    std::string password;
    if (in && std::getline(in, password) && !password.empty())
        return password;
    throw DatabaseError("The role password setting is missing: set LIRVA_ROLE_PASSWORD (" +
                        file.string() + " cannot be read)");
}

void createDatabase(const std::string& folder, const std::string& user, const std::string& password)
{
    if (folder.empty())
        throw DatabaseError("No folder given for the new database");
    const std::string userName = db::upperName(user);
    checkUserName(userName);
    checkPassword(password, "user's");
    const char* setting = std::getenv("LIRVA_ROLE_PASSWORD");
    const bool rolePasswordGiven = setting && *setting;
    const std::string rolePassword = rolePasswordGiven ? setting : randomRolePassword();
    db::checkedRolePassword(rolePassword);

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
        // A new folder is its owner's alone (suite/README.md: sharing one).
        fs::permissions(base, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec)
            throw DatabaseError("Cannot protect the folder " + base.string() + ": " + ec.message());
    }

    try {
        createPrivateFile(base / "main.db");
        for (const std::string& schema : SuiteServer::schemaNames())
            createPrivateFile(base / (schema + ".db"));
        if (!rolePasswordGiven)
            createPrivateFile(base / kRolePasswordFile, rolePassword + "\n");
        Connection c;
        openFolder(c, base, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        applySchemaScript(c.db, "BEGIN");
        applySchemaScript(c.db, embeddedScript("server_catalog"));
        applySchemaScript(c.db, embeddedScript("server_schema"));
        storeRole(c.db, rolePassword);
        storeUser(c.db, userName, password, true);
        {
            // The creating user sees every company.
            Statement grant(
                c.db,
                "INSERT INTO lirva.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?1, NULL)");
            db::sqlite::checkBind(
                sqlite3_bind_text(grant.stmt, 1, userName.c_str(), -1, SQLITE_TRANSIENT));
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
        storeUser(c.db, userName, password, false);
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
