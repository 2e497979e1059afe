#include "suite/EmbeddedServer.h"

#include "platform/db/SecretText.h"
#include "platform/db/Text.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/NameMatch.h"
#include "platform/db/RolePasswordFile.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/Accounts.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"
#include "suite/ServerSession.h"
#include "suite/SuiteServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lirva::suite {

using db::DatabaseError;
namespace fs = std::filesystem;

namespace {

// The file of a database folder that keeps the role password the database
// was given when no setting named one; only its owner may read it.
constexpr const char* kRolePasswordFile = db::kRolePasswordFileName;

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

// Makes a folder its creator's alone (mode 0700), refusing one that belongs
// to another user. The folder is opened once (not through a link) and checked
// and changed through that descriptor, so a rename or a link put in its place
// meanwhile is not what gets changed.
void protectFolder(const fs::path& base, const std::string& what)
{
    const int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw DatabaseError(what + ": cannot open the folder " + base.string() + ": " +
                            std::strerror(errno));
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    const int statError = errno;
    if (!statted) {
        ::close(fd);
        throw DatabaseError(what + ": cannot read the folder " + base.string() + ": " +
                            std::strerror(statError));
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        throw DatabaseError(what + ": the folder " + base.string() +
                            " belongs to another user (uid " + std::to_string(st.st_uid) +
                            "); use a folder of your own");
    }
    const bool changed = ::fchmod(fd, S_IRWXU) == 0;
    const int chmodError = errno;
    ::close(fd);
    if (!changed)
        throw DatabaseError("Cannot protect the folder " + base.string() + ": " +
                            std::strerror(chmodError));
}

// The folder of a new database (or of a backup): made, or taken when it
// exists empty, and then its owner's alone (suite/README.md: sharing one),
// also one that existed with wider rights: whoever may write it could move
// the database's files away or plant a journal. A folder of another user is
// his; nothing is made there. Returns true when the folder was made here.
bool prepareFolder(const fs::path& base, const std::string& what)
{
    std::error_code ec;
    bool created = false;
    if (fs::exists(base, ec)) {
        if (!fs::is_directory(base, ec))
            throw DatabaseError(what + ": " + base.string() + " exists and is not a folder");
        if (!fs::is_empty(base, ec))
            throw DatabaseError(what + ": the folder " + base.string() +
                                " already exists and is not empty");
    } else {
        if (!fs::create_directories(base, ec))
            throw DatabaseError("Cannot create the folder " + base.string() + ": " + ec.message());
        created = true;
    }
    try {
        protectFolder(base, what);
    } catch (...) {
        if (created)
            fs::remove(base, ec);
        throw;
    }
    return created;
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

using server::Statement;

// Opens main.db of a database folder, which holds every schema.
void openFolder(Connection& c, const fs::path& base, int flags)
{
    const fs::path mainFile = base / "main.db";
    if (sqlite3_open_v2(mainFile.c_str(), &c.db, flags, nullptr) != SQLITE_OK)
        throw DatabaseError(
            db::sqlite::oracleErrorText(c.db ? sqlite3_extended_errcode(c.db) : SQLITE_NOMEM,
                                        "cannot open " + mainFile.string() + ": " +
                                            (c.db ? sqlite3_errmsg(c.db) : "out of memory")));
    sqlite3_extended_result_codes(c.db, 1);
}

// Opens the existing database in `base` to work on it beside other sessions
// (waiting for their write locks as a session does).
void openDatabase(Connection& c, const fs::path& base)
{
    if (!fs::is_regular_file(base / "main.db"))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    openFolder(c, base, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(c.db, db::sqlite::kDefaultBusyTimeoutMs);
}

// Opens the database for a tool of its administrator's: the server's own
// login, without a session, then the administrator's right, as Oracle asks
// of a backup or an upgrade. `does` says what he does, for the refusal.
void openAsAdministrator(Connection& c, const fs::path& base, const std::string& user,
                         const std::string& password, const std::string& does)
{
    openDatabase(c, base);
    SuiteServer().authenticate(c.db, user, password);
    if (!isAdministrator(c.db, db::upperName(user)))
        throw DatabaseError("ORA-01031: insufficient privileges (only the administrator " + does +
                            " the database)");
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
    return {base / "main.db", base / "main.db-wal", base / "main.db-shm", base / "main.db-journal",
            base / kRolePasswordFile};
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
    const fs::path base = fs::absolute(folder);
    std::optional<std::string> password;
    try {
        password = db::readRolePasswordFile(base.string());
    } catch (const DatabaseError&) {
        // Reported below as the missing setting it amounts to.
    }
    if (password && !password->empty())
        return *password;
    throw DatabaseError("The role password setting is missing: set LIRVA_ROLE_PASSWORD (" +
                        (base / kRolePasswordFile).string() + " cannot be read)");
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
    const bool createdFolder = prepareFolder(base, "Cannot create the database");

    try {
        createPrivateFile(base / "main.db");
        if (!rolePasswordGiven)
            createPrivateFile(base / kRolePasswordFile, rolePassword + "\n");
        Connection c;
        openFolder(c, base, SQLITE_OPEN_READWRITE);
        // Readers never wait for a writer; SQLite makes main.db-wal and
        // main.db-shm with main.db's mode (suite/README.md).
        applySchemaScript(c.db, "PRAGMA journal_mode=WAL");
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
    Connection c;
    openDatabase(c, base);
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
    Connection c;
    openDatabase(c, base);
    applySchemaScript(c.db, "BEGIN IMMEDIATE");
    try {
        applySchemaScript(c.db, sql);
        applySchemaScript(c.db, "COMMIT");
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

namespace {

// Runs native text as it is, without nativeSql: for the names of the
// earlier layout's attached files.
void execAsIs(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DatabaseError(text);
    }
}

// The first column of a query's rows, with `bound` as ?1, ?2, ...
std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql,
                                     const std::vector<std::string>& bound = {})
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    for (std::size_t i = 0; i < bound.size(); ++i)
        db::sqlite::checkBind(
            sqlite3_bind_text(stmt, int(i + 1), bound[i].c_str(), -1, SQLITE_TRANSIENT));
    std::vector<std::string> values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    return values;
}

std::string quoted(const std::string& name)
{
    return lirva::text::quoteIdentifier(name);
}

// An object of main.db by name.
constexpr const char* kObjectNamed =
    "SELECT name FROM main.sqlite_master WHERE name = ?1 COLLATE NOCASE";

// The CREATE text SQLite kept for an object of an attached file ("CREATE
// TABLE NAME (...)", "CREATE [UNIQUE] INDEX NAME ON TABLE (...)") qualified by
// the schema, as the suite's native text writes it.
std::string qualifiedCreate(const std::string& sql, const std::string& schema)
{
    for (const char* head : {"CREATE TABLE ", "CREATE INDEX ", "CREATE UNIQUE INDEX "})
        if (sql.rfind(head, 0) == 0)
            return std::string(head) + schema + "." + sql.substr(std::strlen(head));
    throw DatabaseError("Cannot upgrade the database: unexpected object (" + sql + ")");
}

// Copies every table of the earlier layout's files in `base` (the schemas
// given) into main.db, under the current version's tables, in one
// transaction: the earlier layout ran with the rollback journal, so it is
// atomic over main.db and the attached files. Then detaches them again.
void copyEarlierLayout(sqlite3* db, const fs::path& base, const std::vector<std::string>& schemas)
{
    applySchemaScript(db, "BEGIN EXCLUSIVE");
    try {
        for (const std::string& schema : schemas) {
            sqlite3_stmt* attach = nullptr;
            const std::string sql = "ATTACH DATABASE ?1 AS " + quoted("old_" + schema);
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &attach, nullptr) != SQLITE_OK)
                throw DatabaseError(db::sqlite::oracleErrorText(db));
            const std::string file = (base / (schema + ".db")).string();
            const int bound = sqlite3_bind_text(attach, 1, file.c_str(), -1, SQLITE_TRANSIENT);
            const int rc = bound == SQLITE_OK ? sqlite3_step(attach) : bound;
            sqlite3_finalize(attach);
            if (rc != SQLITE_DONE)
                throw DatabaseError(db::sqlite::oracleErrorText(db));
        }
        // The current version's tables and indexes, then the rows of every
        // table of the files, also the ones the administrator made himself.
        applySchemaScript(db, embeddedScript("server_schema"));
        for (const SchemaInstaller& installer : schemaInstallers())
            installer.install(db);
        for (const std::string& schema : schemas) {
            const std::string old = quoted("old_" + schema);
            const std::string master = old + ".sqlite_master";
            for (const std::string& table :
                 firstColumn(db, "SELECT name FROM " + master +
                                     " WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
                // A session table now: what was left in it was a finished
                // posting's.
                if (schema == "lirva_fis" &&
                    sqlite3_stricmp(table.c_str(), "INCONSISTENCIA_CONTABILIZACAO") == 0)
                    continue;
                const std::string target = quoted(schema + "." + table);
                if (firstColumn(db, kObjectNamed, {schema + "." + table}).empty())
                    applySchemaScript(
                        db, qualifiedCreate(
                                firstColumn(db, "SELECT sql FROM " + master + " WHERE name = ?1",
                                            {table})
                                    .front(),
                                schema));
                // The columns both have, by name.
                std::string columns;
                for (const std::string& column :
                     firstColumn(db,
                                 "SELECT o.name FROM pragma_table_info(?1, ?2) o "
                                 "JOIN pragma_table_info(?3, 'main') n ON n.name = o.name",
                                 {table, "old_" + schema, schema + "." + table}))
                    columns += (columns.empty() ? "" : ", ") + quoted(column);
                execAsIs(db, "DELETE FROM main." + target);
                execAsIs(db, "INSERT INTO main." + target + " (" + columns + ") SELECT " + columns +
                                 " FROM " + old + "." + quoted(table));
            }
            for (const std::string& index :
                 firstColumn(db, "SELECT name FROM " + master +
                                     " WHERE type = 'index' AND sql IS NOT NULL")) {
                if (!firstColumn(db, kObjectNamed, {schema + "." + index}).empty())
                    continue;
                const std::string sql =
                    firstColumn(db, "SELECT sql FROM " + master + " WHERE name = ?1", {index})
                        .front();
                const std::string table =
                    firstColumn(db, "SELECT tbl_name FROM " + master + " WHERE name = ?1", {index})
                        .front();
                if (schema == "lirva_fis" &&
                    sqlite3_stricmp(table.c_str(), "INCONSISTENCIA_CONTABILIZACAO") == 0)
                    continue;
                applySchemaScript(db, qualifiedCreate(sql, schema));
            }
        }
        applySchemaScript(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    for (const std::string& schema : schemas)
        execAsIs(db, "DETACH DATABASE " + quoted("old_" + schema));
}

} // namespace

void upgradeDatabase(const std::string& folder, const std::string& user,
                     const std::string& password)
{
    const fs::path base = fs::absolute(folder);
    Connection c;
    openAsAdministrator(c, base, user, password, "upgrades");
    std::vector<std::string> schemas;
    for (const std::string& schema : suiteSchemas())
        if (fs::exists(base / (schema + ".db")))
            schemas.push_back(schema);
    if (schemas.empty())
        throw DatabaseError("The database " + base.string() +
                            " keeps every schema in main.db already: nothing to upgrade");

    // Nobody else works meanwhile. When an upgrade copied the rows but could
    // not finish (another session kept the journal mode from changing), only
    // the last steps are left.
    const bool copied = !firstColumn(c.db, kObjectNamed, {"lirva.DUAL"}).empty();
    if (!copied)
        copyEarlierLayout(c.db, base, schemas);
    applySchemaScript(c.db, "PRAGMA journal_mode=WAL");
    // The files of the earlier layout stay beside, renamed, until the
    // administrator has looked at the upgraded database.
    for (const std::string& schema : schemas) {
        std::error_code ec;
        fs::rename(base / (schema + ".db"), base / (schema + ".db.before-upgrade"), ec);
        if (ec)
            throw DatabaseError("The database was upgraded, but " +
                                (base / (schema + ".db")).string() + " could not be renamed: " +
                                ec.message() + "; rename or remove it before the next login");
    }
}

void backupDatabase(const std::string& folder, const std::string& user, const std::string& password,
                    const std::string& destination)
{
    const fs::path base = fs::absolute(folder);
    Connection c;
    openAsAdministrator(c, base, user, password, "backs up");

    const fs::path target = fs::absolute(destination);
    if (target.lexically_normal() == base.lexically_normal())
        throw DatabaseError("Cannot back up the database into its own folder");
    std::error_code ec;
    const bool createdFolder = prepareFolder(target, "Cannot back up the database");
    try {
        // An empty file of the owner's mode, which VACUUM INTO fills: SQLite
        // would make a new one by the umask.
        createPrivateFile(target / "main.db");
        {
            Statement copy(c.db, "VACUUM main INTO ?1");
            db::sqlite::checkBind(sqlite3_bind_text(copy.stmt, 1, (target / "main.db").c_str(), -1,
                                                    SQLITE_TRANSIENT));
            copy.run(c.db);
        }
        Connection copy;
        openFolder(copy, target, SQLITE_OPEN_READWRITE);
        applySchemaScript(copy.db, "PRAGMA journal_mode=WAL");
        const fs::path rolePassword = base / kRolePasswordFile;
        if (fs::is_regular_file(rolePassword)) {
            std::ifstream in(rolePassword, std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof())
                throw DatabaseError("Cannot read " + rolePassword.string());
            createPrivateFile(target / kRolePasswordFile, content);
        }
    } catch (...) {
        for (const fs::path& file : databaseFiles(target))
            fs::remove(file, ec);
        if (createdFolder)
            fs::remove(target, ec);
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
