#pragma once
// One statement of the system on an ODBC connection: the dialect's text with
// :NAME parameters turned into markers, bound by name at every place the
// name appears, typed values in and out (text, integers, floats, the
// system's date-time, bytes, null).

#include "platform/db/Driver.h"
#include "platform/db/odbc/OdbcText.h"
#include "platform/db/oracle/Translation.h"

#include <memory>
#include <string>
#include <vector>

namespace lirva::db::odbc {

class OdbcSession;
using oracle::Translation;

// An ODBC statement handle, freed with its owner.
class OdbcStatementHandle
{
public:
    explicit OdbcStatementHandle(OdbcSession& connection);
    ~OdbcStatementHandle();
    OdbcStatementHandle(const OdbcStatementHandle&) = delete;
    OdbcStatementHandle& operator=(const OdbcStatementHandle&) = delete;

    void* get() const { return m_stmt; }
    // Runs text without parameters; throws DatabaseError.
    void execDirect(const std::string& sql);
    // Fetches the first row and tells whether its first value is 1.
    bool firstIntegerIsOne();
    // Fetches the first row and gives its first value as text; empty when
    // there is no row or the value is null.
    std::string firstText();
    [[noreturn]] void raise() const;

private:
    OdbcSession& m_connection;
    void* m_stmt = nullptr;
};

class OdbcStatement : public NativeStatement
{
public:
    OdbcStatement(OdbcSession& connection, std::shared_ptr<const Translation> translation);
    ~OdbcStatement() override;

    const std::vector<std::string>& parameterNames() const override;
    void bind(const std::string& name, const Variant& value) override;
    void execute() override;
    bool next() override;
    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override { return m_columns.at(std::size_t(index)); }
    Variant value(int index) const override { return m_row.at(std::size_t(index)); }
    long long rowsAffected() const override { return m_rowsAffected; }

private:
    struct Bound;
    void run(OdbcStatementHandle& handle, const PositionalText& text);
    void describe();
    Variant readColumn(int index);

    OdbcSession& m_connection;
    std::shared_ptr<const Translation> m_translation;
    std::vector<PositionalText> m_texts;
    std::vector<Variant> m_values;
    std::vector<bool> m_bound;
    std::unique_ptr<OdbcStatementHandle> m_rows; // the open result of a query
    std::vector<ColumnInfo> m_columns;
    std::vector<short> m_sqlTypes;
    std::vector<Variant> m_row;
    long long m_rowsAffected = 0;
};

} // namespace lirva::db::odbc
