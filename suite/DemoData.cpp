/*
 * Fills an existing, still empty embedded database with generated demo rows and gives the demo
 * user access to the demo's companies. fillDemo opens main.db and refuses a database that already
 * holds materials or companies. It then runs generateDemo through a DatabaseSink inside one
 * transaction: for each table, the sink gives the generator a TableInserts that binds values in
 * column order and inserts one row per endRow. After the commit it refreshes the planner
 * statistics and trims them. Finally, in fresh connections, it creates the demo user if needed and
 * grants the company codes.
 */
#include "suite/DemoData.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"

#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lirva::suite {

using db::DatabaseError;

namespace {

// Owns one SQLite handle and closes it when the scope ends. Copying is deleted so that no two
// objects close the same handle.
struct Connection
{
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

// Opens an existing main.db read-write without the create flag, so a folder that lacks one fails
// with ORA-12154 instead of getting a new empty file. When the open fails but SQLite still set the
// handle, the Connection destructor closes it.
void openFolder(Connection& c, const std::filesystem::path& base)
{
    const std::filesystem::path main = base / "main.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(main, ec))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    if (sqlite3_open_v2(main.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw DatabaseError(c.db ? sqlite3_errmsg(c.db) : "out of memory");
    sqlite3_busy_timeout(c.db, db::sqlite::kDefaultBusyTimeoutMs);
}

// The demo's rows as prepared inserts of one table's columns.
class TableInserts : public DemoRows
{
public:
    // For the columns A and B this prepares "INSERT INTO T (A, B) VALUES (?1, ?2)". The statement
    // is prepared as persistent because it is stepped once for every row of the table.
    TableInserts(sqlite3* db, const std::string& table, const std::vector<std::string>& columns)
        : m_db(db)
    {
        std::string sql = "INSERT INTO " + table + " (";
        std::string values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + columns[i];
            values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql += ") VALUES (" + values + ")";
        if (sqlite3_prepare_v3(db, nativeSql(sql).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db) + " (" + sql + ")");
    }
    ~TableInserts() override { sqlite3_finalize(m_stmt); }
    TableInserts(const TableInserts&) = delete;
    TableInserts& operator=(const TableInserts&) = delete;

    // Each value binds the next parameter: m_index is incremented before use and starts at 0, so
    // values must arrive in the order of the columns given to the constructor.
    void null() override { db::sqlite::checkBind(sqlite3_bind_null(m_stmt, ++m_index)); }
    void integer(long long value) override
    {
        db::sqlite::checkBind(sqlite3_bind_int64(m_stmt, ++m_index, value));
    }
    void real(double value) override
    {
        db::sqlite::checkBind(sqlite3_bind_double(m_stmt, ++m_index, value));
    }
    void text(std::string_view value) override
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view only has to live for this
        // call.
        db::sqlite::checkBind(sqlite3_bind_text(m_stmt, ++m_index, value.data(), int(value.size()),
                                                SQLITE_TRANSIENT));
    }
    void bytes(std::span<const unsigned char> value) override
    {
        db::sqlite::checkBind(sqlite3_bind_blob(m_stmt, ++m_index, value.data(), int(value.size()),
                                                SQLITE_TRANSIENT));
    }
    // sqlite3_reset keeps earlier bindings, so every row must bind all of its columns. The error
    // text is read before the reset so the reset cannot replace it. The statement is also reset on
    // failure so it can be reused.
    void endRow() override
    {
        m_index = 0;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE) {
            const std::string message = db::sqlite::oracleErrorText(m_db);
            sqlite3_reset(m_stmt);
            throw DatabaseError(message);
        }
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
};

// Does not own the handle; the handle must outlive every TableInserts it hands out.
class DatabaseSink : public DemoSink
{
public:
    explicit DatabaseSink(sqlite3* db) : m_db(db) {}
    std::unique_ptr<DemoRows> rows(const std::string& table,
                                   const std::vector<std::string>& columns) override
    {
        return std::make_unique<TableInserts>(m_db, table, columns);
    }

private:
    sqlite3* m_db;
};

// sqlite3_exec runs every statement in the text. SQLite's own message is preferred, with the
// connection's last error as a fallback.
void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, nativeSql(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

// Yields 0 when the query returns no row, and also when the step fails.
long long scalarInt(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    long long value = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// One count read with a text bound as ?1. with a text bound as ?1.
long long countUserRows(sqlite3* db, const char* sql, const std::string& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    db::sqlite::checkBind(
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT));
    const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

} // namespace

DemoSummary fillDemo(const std::string& folder, const std::string& scale,
                     const std::function<void(const std::string&)>& progress)
{
    // An unknown scale throws before the folder is opened.
    checkDemoScale(scale);
    const std::filesystem::path base = std::filesystem::absolute(folder);
    DemoSummary summary;
    {
        Connection c;
        openFolder(c, base);
        // Either table holding a row marks a database already in use, whatever the other table
        // holds.
        if (scalarInt(c.db, "SELECT count(*) FROM lirva_mat.MATERIAL") > 0 ||
            scalarInt(c.db, "SELECT count(*) FROM lirva_fis.EMPRESA") > 0)
            throw DatabaseError("The database " + base.string() +
                                " already holds data; demo data goes into a new one");
        // A new database: its files are written without waiting for the disk
        // (a power cut may lose it; an interrupted run rolls back from the
        // journal), in one transaction.
        exec(c.db, "PRAGMA main.synchronous = OFF");
        exec(c.db, "BEGIN");
        try {
            DatabaseSink sink(c.db);
            summary = generateDemo(sink, scale, progress);
            exec(c.db, "COMMIT");
        } catch (...) {
            // The result of the rollback is ignored so that the generator's own exception is the
            // one that propagates.
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Statistics for the query planner, but none for the small code
        // tables (kinds of write-off, of title, of collection, ...): with a
        // row count of a handful SQLite takes them for the outer loops of the
        // statements' joins and reads the period's receipts once per code.
        // Without statistics it assumes them large and reaches them through
        // their keys.
        if (progress)
            progress("statistics for the query planner");
        exec(c.db, "ANALYZE");
        // sqlite_stat1 only exists once ANALYZE has written statistics. CAST takes the leading
        // number of the stat text, the table's row count: for example, "12 1" gives 12, so that
        // row is deleted.
        if (scalarInt(c.db, "SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_stat1'") >
            0)
            exec(c.db, "DELETE FROM main.sqlite_stat1 WHERE CAST(stat AS INTEGER) < 1000");
    }

    // The demo user and the companies it may see: all but the last.
    const std::string user = demoUserName();
    // This connection is closed at the end of the block, before createUser opens its own
    // connection and starts its write transaction.
    bool exists = false;
    {
        Connection c;
        openFolder(c, base);
        exists = countUserRows(c.db, "SELECT count(*) FROM main.SUITE_USUARIO WHERE USUARIO = ?1",
                               user) > 0;
    }
    if (!exists)
        createUser(folder, user, demoPasswordSetting());
    Connection c;
    openFolder(c, base);
    // The user's name is bound, never spliced into the text.
    sqlite3_stmt* grant = nullptr;
    // OR IGNORE skips a row that a uniqueness constraint rejects instead of failing the whole
    // grant.
    if (sqlite3_prepare_v2(c.db,
                           nativeSql("INSERT OR IGNORE INTO lirva.USUARIO_EMPRESA (USUARIO, "
                                     "CODIGO_EMPRESA) VALUES (?1, ?2)")
                               .c_str(),
                           -1, &grant, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(c.db));
    // Grants the codes 1 through summary.companies; a demo with no companies grants nothing.
    for (int code = 1; code <= summary.companies; ++code) {
        db::sqlite::checkBind(
            sqlite3_bind_text(grant, 1, user.c_str(), int(user.size()), SQLITE_TRANSIENT));
        db::sqlite::checkBind(sqlite3_bind_int(grant, 2, code));
        const int rc = sqlite3_step(grant);
        // The statement is reset before the result is checked so it can be stepped again. On
        // failure the message is copied before finalize releases the statement.
        sqlite3_reset(grant);
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(c.db);
            sqlite3_finalize(grant);
            throw DatabaseError(message);
        }
    }
    sqlite3_finalize(grant);
    // The count of rows includes one row for each company grant added here.
    summary.rows += summary.companies;
    return summary;
}

} // namespace lirva::suite
