#pragma once
// One statement of the embedded server, already translated from Oracle's
// dialect. It binds by name, runs the translation by its kind (a query, a
// change, a block of calls and changes run as one, COMMIT, ROLLBACK, SET
// ROLE) and reads the rows with Oracle's column names and the system's types.

#include "platform/db/Driver.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace lirva::db::sqlite {

class SqliteSession;

class SqliteStatement : public NativeStatement
{
public:
    SqliteStatement(SqliteSession& connection, std::shared_ptr<const oracle::Translation> translation);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    const std::vector<std::string>& parameterNames() const override;
    void bind(const std::string& name, const Variant& value) override;
    void execute() override;
    bool next() override;
    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override;
    Variant value(int index) const override;
    long long rowsAffected() const override { return m_rowsAffected; }
    bool fetchRow(std::vector<Variant>& out) override;

private:
    void finish();
    sqlite3_stmt* prepareOne(const std::string& sql);
    void bindAll(sqlite3_stmt* stmt);
    int bindNumber(sqlite3_stmt* stmt, int index, const std::string& text, std::string_view name);
    void runToEnd(sqlite3_stmt* stmt);
    // Prepares, binds and runs each statement to its end.
    void runAll(const std::vector<std::string>& statements);
    void runBlock();
    void startQuery();
    void noteRowTypes();
    Variant read(int index) const;

    SqliteSession& m_connection;
    std::shared_ptr<const oracle::Translation> m_translation;
    std::vector<Variant> m_values;
    std::vector<bool> m_bound;
    std::vector<ColumnInfo> m_columns;
    sqlite3_stmt* m_rows = nullptr; // the running query, if any
    bool m_pendingRow = false;      // the first row was stepped to by execute()
    long long m_rowsAffected = 0;
};

} // namespace lirva::db::sqlite
