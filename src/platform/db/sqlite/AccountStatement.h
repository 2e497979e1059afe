#pragma once
// The administrator's account statements, which the server runs itself
// rather than SQLite: CREATE USER u IDENTIFIED BY p, ALTER USER u IDENTIFIED
// BY p, DROP USER u, GRANT role[, ...] TO u[, ...], REVOKE role[, ...] FROM
// u[, ...]. They carry passwords, so their text is never cached, and no
// error repeats it.

#include "platform/db/Driver.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <optional>
#include <string>
#include <vector>

namespace lirva::db::sqlite {

class SqliteSession;

// The account statement a text holds; nullopt when the text is another kind
// of statement. Throws DatabaseError for a malformed account statement
// (without quoting it).
std::optional<AccountChange> parseAccountStatement(const std::string& text);

class AccountStatement : public NativeStatement
{
public:
    AccountStatement(SqliteSession& connection, AccountChange change);

    const std::vector<std::string>& parameterNames() const override { return m_noNames; }
    void bind(const std::string& name, const Variant& value) override;
    void execute() override;
    bool next() override { return false; }
    int columnCount() const override { return 0; }
    const ColumnInfo& column(int index) const override;
    Variant value(int index) const override;
    long long rowsAffected() const override { return 0; }

private:
    SqliteSession& m_connection;
    AccountChange m_change;
    std::vector<std::string> m_noNames;
};

} // namespace lirva::db::sqlite
