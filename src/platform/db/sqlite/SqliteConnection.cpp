#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/OutputFile.h"
#include "platform/db/sqlite/AccountStatement.h"
#include "platform/db/sqlite/OracleTranslator.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lirva::db::sqlite {

namespace {

// How long a statement waits for another connection's lock before failing,
// in milliseconds.
constexpr int kBusyTimeoutMs = 10000;

// SQLite's locks on a database file: POSIX locks on the bytes from
// PENDING_BYTE (0x40000000) through the 510 bytes of the shared range.
constexpr unsigned long long kLockFirstByte = 0x40000000ULL;
constexpr unsigned long long kLockLastByte = kLockFirstByte + 511;

// True when a process other than this one holds a lock on SQLite's lock
// bytes of the file, as the kernel lists them in /proc/locks.
bool lockedByAnotherProcess(const char* file)
{
    struct stat st;
    if (!file || !*file || ::stat(file, &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const long self = long(::getpid());
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 1073741824 1073741825";
        // a waiting lock has "->" after the number.
        std::istringstream in(line);
        std::string id, kind, mode, access, device, start, end;
        long pid = 0;
        in >> id >> kind;
        if (kind == "->")
            continue;
        in >> mode >> access >> pid >> device >> start >> end;
        if (!in || kind != "POSIX" || pid == self)
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3)
            continue;
        if (major != ::major(st.st_dev) || minor != ::minor(st.st_dev) || inode != st.st_ino)
            continue;
        const unsigned long long first = std::stoull(start);
        const bool toEof = end == "EOF";
        const unsigned long long last = toEof ? ~0ULL : std::stoull(end);
        if (first <= kLockLastByte && last >= kLockFirstByte)
            return true;
    }
    return false;
}

struct Closer
{
    sqlite3*& db;
    bool armed = true;
    ~Closer()
    {
        if (armed && db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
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

} // namespace

SqliteConnection::SqliteConnection(const std::string& folder,
                                   std::shared_ptr<ServerExtension> extension,
                                   std::shared_ptr<OracleTranslator> translator,
                                   const std::string& user, const std::string& password)
    : m_folder(folder), m_extension(std::move(extension)), m_translator(std::move(translator))
{
    namespace fs = std::filesystem;
    const fs::path base(folder);
    const fs::path mainFile = base / "main.db";
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(mainFile, ec))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            folder + ")");
    // The database's files and journals are never a report's output.
    OutputFile::protectFolder(folder);

    // A failure anywhere below closes what was opened: a refused login
    // leaves no connection behind.
    Closer closer{m_db};
    if (sqlite3_open_v2(mainFile.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string text = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            text + ")");
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    for (const std::string& schema : m_extension->schemas()) {
        const fs::path file = base / (schema + ".db");
        if (!fs::is_regular_file(file, ec))
            throw DatabaseError("ORA-01919: schema '" + upperName(schema) +
                                "' does not exist in the embedded database");
        sqlite3_stmt* attach = nullptr;
        const std::string sql = "ATTACH DATABASE ?1 AS " + quoteIdentifier(schema);
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &attach, nullptr) != SQLITE_OK)
            raiseLastError();
        const int bound = sqlite3_bind_text(attach, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = bound == SQLITE_OK ? sqlite3_step(attach) : bound;
        sqlite3_finalize(attach);
        if (rc != SQLITE_DONE)
            raiseLastError();
    }
    // The rollback journal (not WAL) makes a commit atomic across the
    // attached files: SQLite then writes a super-journal naming them all.
    exec("PRAGMA journal_mode=DELETE");

    registerOracleFunctions(m_db, &m_state);
    m_extension->install(m_db, &m_state);
    m_extension->authenticate(m_db, user, password);
    if (m_state.user.empty())
        m_state.user = upperName(user);
    closer.armed = false;
}

SqliteConnection::~SqliteConnection()
{
    if (m_db) {
        // Oracle rolls back what a session left uncommitted when it ends.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

namespace {

// The declared types of a table, as SQLite reports them for its columns.
class DeclaredTypes : public SchemaTypes
{
public:
    explicit DeclaredTypes(sqlite3* db) : m_db(db) {}

    std::optional<TableColumns> tableColumns(const std::string& schema,
                                             const std::string& table) override
    {
        auto quoted = [](const std::string& name) {
            std::string out = "\"";
            for (char c : name)
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            return out + "\"";
        };
        const std::string sql =
            "SELECT * FROM " + (schema.empty() ? "" : quoted(schema) + ".") + quoted(table);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK ||
            !stmt) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        TableColumns columns;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const char* name = sqlite3_column_name(stmt, c);
            const char* declared = sqlite3_column_decltype(stmt, c);
            if (!name)
                continue;
            columns[lowerName(name)] = declared ? columnKindOf(declared) : ColumnKind::Other;
        }
        sqlite3_finalize(stmt);
        return columns;
    }

private:
    static std::string lowerName(std::string s)
    {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    }

    sqlite3* m_db;
};

} // namespace

std::unique_ptr<NativeStatement> SqliteConnection::prepare(const std::string& oracleSql)
{
    // Account statements carry passwords: they bypass the translator and its cache.
    if (std::optional<AccountChange> change = parseAccountStatement(oracleSql))
        return std::make_unique<AccountStatement>(*this, std::move(*change));
    DeclaredTypes types(m_db);
    return std::make_unique<SqliteStatement>(*this, m_translator->translate(oracleSql, &types));
}

void SqliteConnection::commit()
{
    if (inTransaction())
        exec("COMMIT");
}

void SqliteConnection::rollback()
{
    if (inTransaction())
        exec("ROLLBACK");
}

void SqliteConnection::beginTransaction()
{
    if (!inTransaction())
        exec("BEGIN");
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseLastError();
}

bool SqliteConnection::changesSharedFiles() const
{
    for (int i = 0; const char* schema = sqlite3_db_name(m_db, i); ++i)
        if (i != 1 && sqlite3_txn_state(m_db, schema) == SQLITE_TXN_WRITE)
            return true;
    return false;
}

std::string SqliteConnection::lastErrorText() const
{
    if (!m_db)
        return "out of memory";
    switch (sqlite3_errcode(m_db)) {
    case SQLITE_AUTH:
        return "ORA-01031: insufficient privileges";
    case SQLITE_BUSY: {
        std::string held;
        for (int i = 0; const char* schema = sqlite3_db_name(m_db, i); ++i) {
            if (i == 1 || !lockedByAnotherProcess(sqlite3_db_filename(m_db, schema)))
                continue;
            if (!held.empty())
                held += ", ";
            held += std::string(schema) == "main" ? std::string("the server's catalog")
                                                  : upperName(schema);
        }
        if (held.empty())
            held = "the database";
        return "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired (" +
               held + " in use by another session; waited " +
               std::to_string(kBusyTimeoutMs / 1000) + " s)";
    }
    default:
        return oracleErrorText(m_db);
    }
}

void SqliteConnection::raiseLastError() const
{
    throw DatabaseError(lastErrorText());
}

} // namespace lirva::db::sqlite
