/*
 * Provides a scripted database driver for tests of the code above the engine. A connection whose
 * SERVER NAME starts with "fake:" goes to FakeDriver, and its connections prepare FakeStatements.
 * On execute, each statement is appended with its bound values to the single FakeServer's executed
 * list; if a responder is set, the statement takes its rows from it. The first call to
 * FakeServer::instance() registers the driver, so tests call it before opening a connection.
 * reset() clears the statements, the responder and the connection count between tests.
 */
#pragma once
// A scripted database server for tests of the code above the engine: it
// records every statement with its bound values and answers queries from a
// responder. A connection is opened with "SERVER NAME" = "fake:<anything>".

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/EngineSession.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lirva::test {

struct ExecutedStatement
{
    std::string sql;                           // as sent: the query's lines, each followed by "\n"
    std::map<std::string, db::Variant> params; // upper-case names
};

struct ResultSet
{
    // Each row holds one value per column, in the order of columns.
    std::vector<db::ColumnInfo> columns;
    std::vector<std::vector<db::Variant>> rows;
};

class FakeServer
{
public:
    // Answers a statement; throw db::DatabaseError to fail it.
    using Responder = std::function<ResultSet(const ExecutedStatement&)>;

    static FakeServer& instance();

    // Clears the recorded state but keeps the driver registered with the engine.
    void reset()
    {
        executed.clear();
        responder = nullptr;
        connections = 0;
    }

    std::vector<ExecutedStatement> executed;
    Responder responder;
    // Counts the calls to FakeDriver::connect since the last reset.
    int connections = 0;

    static db::ParamList params(const std::string& name = "fake:test")
    {
        // The default name "fake:test" has the "fake:" prefix that FakeDriver::accepts requires.
        return {{"SERVER NAME", name}, {"USER NAME", "TESTE"}, {"PASSWORD", "x"}};
    }
};

class FakeStatement : public db::NativeStatement
{
public:
    FakeStatement(FakeServer& server, std::string sql) : m_server(server)
    {
        m_executed.sql = std::move(sql);
        // Parameter names are scanned from the SQL text once, when the statement is prepared.
        m_names = db::scanParameterNames(m_executed.sql);
    }
    const std::vector<std::string>& parameterNames() const override { return m_names; }
    void bind(const std::string& name, const db::Variant& value) override
    {
        // Names are stored upper-cased, so tests look up "CHAVE" whatever case the SQL used.
        m_executed.params[db::upperName(name)] = value;
    }
    void execute() override
    {
        // The statement is recorded before the responder runs, so a statement whose responder
        // throws is still counted in executed.
        m_server.executed.push_back(m_executed);
        // Without a responder, m_result stays as it was, which is empty for a new statement.
        if (m_server.responder)
            m_result = m_server.responder(m_executed);
        // Starting at -1 makes the first next() move to row 0.
        m_row = -1;
    }
    bool next() override { return ++m_row < int(m_result.rows.size()); }
    int columnCount() const override { return int(m_result.columns.size()); }
    const db::ColumnInfo& column(int index) const override { return m_result.columns.at(index); }
    // at() makes a read before next() or past the last row throw std::out_of_range.
    db::Variant value(int index) const override { return m_result.rows.at(m_row).at(index); }
    long long rowsAffected() const override { return 0; }

private:
    FakeServer& m_server;
    ExecutedStatement m_executed;
    std::vector<std::string> m_names;
    ResultSet m_result;
    int m_row = -1;
};

class FakeConnection : public db::NativeConnection
{
public:
    explicit FakeConnection(FakeServer& server) : m_server(server) {}
    std::unique_ptr<db::NativeStatement> prepare(const std::string& sql) override
    {
        return std::make_unique<FakeStatement>(m_server, sql);
    }
    void commit() override {}
    void rollback() override {}
    std::string userName() const override { return "TESTE"; }

private:
    FakeServer& m_server;
};

class FakeDriver : public db::Driver
{
public:
    std::string name() const override { return "fake"; }
    bool accepts(const db::ParamList& params) const override
    {
        // rfind from position 0 matches only at the start of the name, so this is a prefix test
        // for "fake:".
        return db::paramValue(params, "SERVER NAME").rfind("fake:", 0) == 0;
    }
    std::unique_ptr<db::NativeConnection> connect(const db::ParamList&) override
    {
        ++FakeServer::instance().connections;
        return std::make_unique<FakeConnection>(FakeServer::instance());
    }
};

inline FakeServer& FakeServer::instance()
{
    static FakeServer server;
    // A static initialised from a lambda registers the driver exactly once, however often
    // instance() is called.
    static const bool registered = [] {
        db::EngineSession::instance().registerDriver(std::make_shared<FakeDriver>());
        return true;
    }();
    (void)registered;
    return server;
}

// One-column, one-row answer.
inline ResultSet single(const std::string& column, db::Variant value,
                        db::FieldType type = db::FieldType::Unknown)
{
    // Builds one column, of the given type, and one row holding the value.
    return {{{column, type}}, {{std::move(value)}}};
}

// True when the statement text contains `part`.
inline bool mentions(const ExecutedStatement& s, const std::string& part)
{
    // A case-sensitive substring test on the statement text as sent.
    return s.sql.find(part) != std::string::npos;
}

} // namespace lirva::test
