/*
 * Implements the db driver, connection and statement interfaces over SQLite, so the lookup tests
 * run real statements without a server. memoryDatabase registers a MemoryDriver with the engine
 * session. It then opens a Database named Data_Base whose only parameter is the SERVER NAME this
 * driver accepts. Each connection the driver makes opens its own in-memory SQLite database and
 * prepares MemoryStatement objects on it. A statement binds parameters by name regardless of case,
 * steps once on execute, and hands out rows through next and value. It learns each column's type
 * from the first row where that column holds an integer, float or text.
 */
#pragma once
// A bare SQLite driver for the lookup tests: one in-memory database per
// connection, no dialect translation. The lookup statements (inline view,
// comment markers, quoted identifiers, Upper/Lower/Translate, LIKE with a
// bound value) are plain SQL that SQLite runs as written once the embedded
// server's functions are registered, so these tests depend on the lookup
// code and those functions alone.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <QString>
#include <sqlite3.h>

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace lirva::testdb {

class MemoryStatement : public db::NativeStatement
{
public:
    // Preparation errors surface at construction as DatabaseError with SQLite's message; the
    // length -1 makes SQLite read up to the terminating NUL.
    MemoryStatement(sqlite3* db, const std::string& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw db::DatabaseError(sqlite3_errmsg(db));
        // SQLite numbers parameters from 1 and reports each name with its prefix. So
        // ':PALAVRA_PESQUISA' is stored as PALAVRA_PESQUISA, upper-cased, and entry i-1 of m_names
        // stands for index i.
        for (int i = 1; i <= sqlite3_bind_parameter_count(m_stmt); ++i) {
            std::string name = sqlite3_bind_parameter_name(m_stmt, i);
            name.erase(0, 1);
            for (char& c : name)
                c = char(toupper(static_cast<unsigned char>(c)));
            m_names.push_back(name);
        }
        // Names are known once the statement is prepared, but types only once rows arrive, so
        // every column starts Unknown.
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
            m_columns.push_back({sqlite3_column_name(m_stmt, i), db::FieldType::Unknown});
    }
    ~MemoryStatement() override { sqlite3_finalize(m_stmt); }

    const std::vector<std::string>& parameterNames() const override { return m_names; }
    void bind(const std::string& name, const db::Variant& v) override
    {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (strcasecmp(m_names[i].c_str(), name.c_str()) != 0)
                continue;
            // The position in m_names plus one gives back the SQLite index. Empty or null values
            // bind as NULL. Text is copied by SQLite (SQLITE_TRANSIENT), since the Variant's
            // string need not outlive the call.
            const int idx = int(i) + 1;
            if (v.isEmptyOrNull())
                sqlite3_bind_null(m_stmt, idx);
            else if (v.isIntegral())
                sqlite3_bind_int64(m_stmt, idx, v.intValue());
            else if (v.isFloating())
                sqlite3_bind_double(m_stmt, idx, v.doubleValue());
            else if (v.isText())
                sqlite3_bind_text(m_stmt, idx, v.text().c_str(), -1, SQLITE_TRANSIENT);
            return;
        }
        throw db::DatabaseError("unknown parameter " + name);
    }
    void execute() override
    {
        // Reset rewinds a statement that has already run, so it can execute again. The single step
        // taken here surfaces errors at execute, and its result stays pending for the first
        // next().
        sqlite3_reset(m_stmt);
        m_rc = sqlite3_step(m_stmt);
        m_pending = true;
        if (m_rc != SQLITE_ROW && m_rc != SQLITE_DONE)
            throw db::DatabaseError(sqlite3_errmsg(m_db));
    }
    bool next() override
    {
        // The first call after execute consumes the pending step instead of stepping past that
        // row; later calls advance.
        if (!m_pending)
            m_rc = sqlite3_step(m_stmt);
        m_pending = false;
        if (m_rc == SQLITE_ROW) {
            // A column takes its type from the first row where it holds an integer, float or text.
            // NULL maps to Unknown, so later rows can still set it. For example, a column NULL in
            // row one and text in row two becomes String at row two.
            for (int i = 0; i < columnCount(); ++i)
                if (m_columns[std::size_t(i)].type == db::FieldType::Unknown)
                    m_columns[std::size_t(i)].type = typeOf(sqlite3_column_type(m_stmt, i));
            return true;
        }
        if (m_rc != SQLITE_DONE)
            throw db::DatabaseError(sqlite3_errmsg(m_db));
        return false;
    }
    int columnCount() const override { return int(m_columns.size()); }
    const db::ColumnInfo& column(int i) const override { return m_columns[std::size_t(i)]; }
    db::Variant value(int i) const override
    {
        // Read from the current row's storage class, not from the recorded column type; NULL and
        // blobs both come out as a null Variant.
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return db::Variant::fromInt64(sqlite3_column_int64(m_stmt, i));
        case SQLITE_FLOAT:
            return db::Variant::fromDouble(sqlite3_column_double(m_stmt, i));
        case SQLITE_TEXT:
            return db::Variant::fromString(
                reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)));
        default:
            return db::Variant::null();
        }
    }
    // sqlite3_changes counts the rows changed by the latest INSERT, UPDATE or DELETE on this
    // connection.
    long long rowsAffected() const override { return sqlite3_changes(m_db); }

private:
    static db::FieldType typeOf(int t)
    {
        switch (t) {
        case SQLITE_INTEGER:
            return db::FieldType::Integer;
        case SQLITE_FLOAT:
            return db::FieldType::Float;
        case SQLITE_TEXT:
            return db::FieldType::String;
        default:
            return db::FieldType::Unknown;
        }
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<std::string> m_names;
    std::vector<db::ColumnInfo> m_columns;
    // Result of the latest sqlite3_step, which next() turns into a row, the end or an error.
    int m_rc = SQLITE_DONE;
    // Set by execute and cleared by the first next(), so the row fetched by execute is not
    // skipped.
    bool m_pending = false;
};

class MemoryConnection : public db::NativeConnection
{
public:
    MemoryConnection()
    {
        // ':memory:' gives each connection its own private database, which lives only as long as
        // this connection.
        sqlite3_open(":memory:", &m_db);
        // The embedded server's own functions (UPPER and LOWER on every
        // letter, TRANSLATE, ...), LIKE telling upper from lower case and a
        // double-quoted name always a name, as on Oracle.
        db::sqlite::registerOracleFunctions(m_db, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    }
    ~MemoryConnection() override { sqlite3_close(m_db); }
    std::unique_ptr<db::NativeStatement> prepare(const std::string& sql) override
    {
        return std::make_unique<MemoryStatement>(m_db, sql);
    }
    // No transaction is begun here, so SQLite commits each statement as it runs and there is
    // nothing to commit or roll back.
    void commit() override {}
    void rollback() override {}
    std::string userName() const override { return "TESTE"; }

private:
    sqlite3* m_db = nullptr;
};

class MemoryDriver : public db::Driver
{
public:
    std::string name() const override { return "memoria"; }
    bool accepts(const db::ParamList& params) const override
    {
        // Matches only the SERVER NAME that memoryDatabase sets.
        return db::paramValue(params, "SERVER NAME") == "memoria:";
    }
    std::unique_ptr<db::NativeConnection> connect(const db::ParamList&) override
    {
        return std::make_unique<MemoryConnection>();
    }
};

// A "Data_Base" connection to a fresh in-memory database, filled by `setup`.
inline std::unique_ptr<db::Database> memoryDatabase(const std::vector<std::string>& setup)
{
    // Registered before the database is opened with the one parameter this driver accepts.
    db::EngineSession::instance().registerDriver(std::make_shared<MemoryDriver>());
    auto database = std::make_unique<db::Database>("Data_Base");
    database->setParams({{"SERVER NAME", "memoria:"}});
    database->open();
    // Setup statements run in the given order, so a CREATE must come before the INSERT that fills
    // it.
    for (const std::string& sql : setup) {
        db::Query q;
        q.setSqlText(sql);
        q.execSql();
    }
    return database;
}

} // namespace lirva::testdb
