#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/OutputFile.h"
#include "platform/db/Text.h"
#include "platform/db/sqlite/AccountStatement.h"
#include "platform/db/sqlite/OracleTranslator.h"
#include "platform/db/sqlite/SchemaNames.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sqlite3.h>

namespace lirva::db::sqlite {

namespace {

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

} // namespace

SqliteConnection::SqliteConnection(const std::string& folder,
                                   std::shared_ptr<ServerExtension> extension,
                                   std::shared_ptr<OracleTranslator> translator,
                                   const std::string& user, const std::string& password,
                                   int busyTimeoutMs)
    : m_folder(folder), m_extension(std::move(extension)), m_translator(std::move(translator)),
      m_busyTimeoutMs(busyTimeoutMs)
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
    // A statement waits for another session's lock up to the busy timeout,
    // as sqlite3_busy_timeout has it wait, but in steps of at most 20 ms
    // between which a cancel ends the wait (SQLite's own handler sleeps on
    // whatever sqlite3_interrupt says).
    sqlite3_busy_handler(
        m_db,
        [](void* self, int tries) {
            auto* connection = static_cast<SqliteConnection*>(self);
            if (connection->cancelRequested())
                return 0;
            // SQLite's schedule: short sleeps first, then longer ones.
            static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20};
            static constexpr int kTotals[] = {0, 1, 3, 8, 18, 33};
            constexpr int kSteps = int(sizeof kDelays / sizeof kDelays[0]);
            const int waited =
                tries < kSteps ? kTotals[tries] : kTotals[kSteps - 1] + (tries - kSteps + 1) * 20;
            const int remaining = connection->m_busyTimeoutMs - waited;
            if (remaining <= 0)
                return 0;
            const int delay = std::min(tries < kSteps ? kDelays[tries] : 20, remaining);
            sqlite3_sleep(delay);
            return connection->cancelRequested() ? 0 : 1;
        },
        this);

    // Every schema is in main.db, so a transaction over several commits as
    // one; WAL lets readers go on while a writer holds its transaction
    // (suite/README.md). A folder of the earlier layout, one file per
    // schema, is not this server's.
    m_schemas = m_extension->schemas();
    for (const std::string& schema : m_schemas) {
        const fs::path file = base / (schema + ".db");
        if (fs::exists(file, ec))
            throw DatabaseError("ORA-01919: schema '" + upperName(schema) +
                                "' is kept in a file of its own (" + file.string() +
                                "), which this server does not read: the database was made by "
                                "an earlier version; its administrator upgrades it with "
                                "lirva-sql --db " +
                                folder + " --upgrade");
    }
    exec("PRAGMA journal_mode=WAL");

    // A cancel stops a statement within a few thousand steps of the engine,
    // also one that began just after sqlite3_interrupt found none running.
    sqlite3_progress_handler(
        m_db, 1000,
        [](void* self) { return static_cast<SqliteConnection*>(self)->cancelRequested() ? 1 : 0; },
        this);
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
class DeclaredTypes : public oracle::SchemaTypes
{
public:
    explicit DeclaredTypes(const SqliteConnection& connection)
        : m_connection(connection), m_db(connection.db())
    {
    }

    std::optional<oracle::TableColumns> tableColumns(const std::string& schema,
                                                     const std::string& table) override
    {
        auto quoted = [](const std::string& name) { return lirva::text::quoteIdentifier(name); };
        const std::string sql = m_connection.nativeSql(
            "SELECT * FROM " + (schema.empty() ? "" : quoted(schema) + ".") + quoted(table));
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK ||
            !stmt) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        oracle::TableColumns columns;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const char* name = sqlite3_column_name(stmt, c);
            const char* declared = sqlite3_column_decltype(stmt, c);
            if (!name)
                continue;
            columns[lowerName(name)] =
                declared ? oracle::columnKindOf(declared) : oracle::ColumnKind::Other;
        }
        sqlite3_finalize(stmt);
        return columns;
    }

private:
    static std::string lowerName(const std::string& s) { return lirva::text::lowerAscii(s); }

    const SqliteConnection& m_connection;
    sqlite3* m_db;
};

} // namespace

std::unique_ptr<NativeStatement> SqliteConnection::prepare(const std::string& oracleSql)
{
    // Account statements carry passwords: they bypass the translator and its cache.
    if (std::optional<AccountChange> change = parseAccountStatement(oracleSql))
        return std::make_unique<AccountStatement>(*this, std::move(*change));
    DeclaredTypes types(*this);
    return std::make_unique<SqliteStatement>(*this, m_translator->translate(oracleSql, &types));
}

void SqliteConnection::interrupt()
{
    sqlite3_interrupt(m_db);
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
    return sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

std::string SqliteConnection::nativeSql(std::string_view sql) const
{
    return oneFileSql(sql, m_schemas);
}

std::string SqliteConnection::lastErrorText(sqlite3_stmt* failed) const
{
    if (!m_db)
        return "out of memory";
    // A cancel also fails a statement through a server function whose own
    // statement it stopped: the failure is the cancel, whatever the text.
    if (cancelRequested())
        return kCancelledText + std::string(" (") + sqlite3_errmsg(m_db) + ")";
    switch (sqlite3_extended_errcode(m_db)) {
    case SQLITE_AUTH:
        return "ORA-01031: insufficient privileges";
    case SQLITE_BUSY_SNAPSHOT:
        // The transaction read before another session committed a change
        // and now writes: what it read may be stale, so it must start over.
        return "ORA-08177: can't serialize access for this transaction (another session "
               "committed a change after this transaction began reading; roll back and try "
               "again)";
    default:
        break;
    }
    if (sqlite3_errcode(m_db) != SQLITE_BUSY)
        return oracleErrorText(m_db);
    // One session writes the database at a time: the schemas named are the
    // ones the waiting statement was to change.
    std::string held;
    const char* sql = failed ? sqlite3_sql(failed) : nullptr;
    for (const std::string& schema : writtenSchemas(sql ? sql : "", m_schemas)) {
        if (!held.empty())
            held += ", ";
        held += upperName(schema);
    }
    if (held.empty())
        held = "the database";
    return "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired (" +
           held + " in use by another session; waited " +
           (m_busyTimeoutMs % 1000 == 0 ? std::to_string(m_busyTimeoutMs / 1000) + " s)"
                                        : std::to_string(m_busyTimeoutMs) + " ms)");
}

} // namespace lirva::db::sqlite
