/*
 * FakeDriver checks the login and hands out FakeConnections, and each connection prepares
 * FakeStatements. All three hold a reference to one FakeServer, which must outlive them.
 * Statements, commits and rollbacks are appended to the server's sent list in the order they
 * happen, so a single list shows both what ran and where each transaction ended. Rows come only
 * from the server's results table, which is looked up when a statement executes.
 */
#pragma once
// A driver that keeps no data: it answers statements from a table of canned
// results and writes down everything it is sent, so the engine's own
// behaviour (what reaches the server, and when) can be checked exactly.

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/SqlParameters.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lirva::db::test {

struct FakeResult
{
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;
};

struct Sent
{
    std::string sql;
    std::map<std::string, Variant> values;
};

struct FakeServer
{
    // Keyed by the exact SQL text passed to prepare, so a statement that differs only in spacing
    // or case finds no entry.
    std::map<std::string, FakeResult> results; // by the statement's exact text
    std::vector<Sent> sent;
    // Raised by each FakeConnection's constructor and lowered by its destructor, so it counts the
    // connections still alive.
    int openConnections = 0;
    // Counts every call to connect, including calls refused for a wrong user name or password.
    int connectsTried = 0;
};

class FakeStatement : public NativeStatement
{
public:
    // m_names is scanned from m_sql in the initializer list; this works only because m_sql is
    // declared before m_names, so reordering those fields would scan an empty string.
    FakeStatement(FakeServer& server, std::string sql)
        : m_server(server), m_sql(std::move(sql)), m_names(scanParameterNames(m_sql))
    {
    }
    const std::vector<std::string>& parameterNames() const override { return m_names; }
    void bind(const std::string& name, const Variant& value) override
    {
        // Only names found in the statement text can be bound; binding the same name again
        // replaces the earlier value.
        for (const auto& n : m_names)
            if (n == name) {
                m_values[n] = value;
                return;
            }
        throw DatabaseError("ORA-01036: illegal variable name/number");
    }
    void execute() override
    {
        // The checks run in this order: unbound names first, then a text starting with "bad". Only
        // a statement that passes both is recorded in sent.
        for (const auto& n : m_names)
            if (!m_values.count(n))
                throw DatabaseError("ORA-01008: not all variables bound");
        if (m_sql.rfind("bad", 0) == 0)
            throw DatabaseError("ORA-00900: invalid SQL statement");
        m_server.sent.push_back({m_sql, m_values});
        auto it = m_server.results.find(m_sql);
        if (it != m_server.results.end())
            m_result = it->second;
        // Resets the cursor so that the first next() moves to row 0; calling value() before next()
        // makes at() throw std::out_of_range.
        m_row = -1;
    }
    bool next() override { return ++m_row < int(m_result.rows.size()); }
    int columnCount() const override { return int(m_result.columns.size()); }
    const ColumnInfo& column(int index) const override { return m_result.columns.at(index); }
    Variant value(int index) const override { return m_result.rows.at(m_row).at(index); }
    long long rowsAffected() const override { return 1; }

private:
    FakeServer& m_server;
    std::string m_sql;
    std::vector<std::string> m_names;
    std::map<std::string, Variant> m_values;
    FakeResult m_result;
    int m_row = -1;
};

class FakeConnection : public NativeConnection
{
public:
    explicit FakeConnection(FakeServer& server, std::string user) : m_server(server), m_user(user)
    {
        ++m_server.openConnections;
    }
    ~FakeConnection() override { --m_server.openConnections; }
    std::unique_ptr<NativeStatement> prepare(const std::string& sql) override
    {
        return std::make_unique<FakeStatement>(m_server, sql);
    }
    // Recorded as statements with no values, so tests see commits and rollbacks interleaved with
    // the statements they close.
    void commit() override { m_server.sent.push_back({"COMMIT", {}}); }
    void rollback() override { m_server.sent.push_back({"ROLLBACK", {}}); }
    std::string userName() const override { return m_user; }

private:
    FakeServer& m_server;
    std::string m_user;
};

// Serves "SERVER NAME=fake:..."; the one login is SCOTT / tiger.
class FakeDriver : public Driver
{
public:
    explicit FakeDriver(FakeServer& server) : m_server(server) {}
    std::string name() const override { return "fake"; }
    bool accepts(const ParamList& params) const override
    {
        // rfind at position 0 can match only at the start, so this is a prefix test on the server
        // name.
        return paramValue(params, "SERVER NAME").rfind("fake:", 0) == 0;
    }
    std::unique_ptr<NativeConnection> connect(const ParamList& params) override
    {
        // Counted before the login check, so refused attempts are included.
        ++m_server.connectsTried;
        if (paramValue(params, "USER NAME") != "SCOTT" || paramValue(params, "PASSWORD") != "tiger")
            throw DatabaseError("ORA-01017: invalid username/password; logon denied");
        return std::make_unique<FakeConnection>(m_server, "SCOTT");
    }

private:
    FakeServer& m_server;
};

} // namespace lirva::db::test
