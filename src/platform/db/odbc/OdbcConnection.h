#pragma once
// One connection to a server through unixODBC. With a dialect that keeps
// Oracle's transactions on a server that differs (PostgreSQL), reads run
// without a transaction, the first change opens one that lasts until COMMIT
// or ROLLBACK, a change that began it but wrote nothing ends it again, and a
// statement that fails inside a transaction undoes only itself.

#include "platform/db/odbc/OdbcSession.h"

#include <memory>
#include <string>
#include <vector>

namespace lirva::db::odbc {

class OdbcStatementHandle;

class OdbcConnection final : public OdbcSession
{
public:
    // Connects and logs in; throws DatabaseError with the server's text
    // (never the password) and leaves nothing open on failure.
    OdbcConnection(const std::string& connectionString, std::shared_ptr<OdbcDialect> dialect,
                   const std::string& user, const std::string& password);
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    std::unique_ptr<NativeStatement> prepare(const std::string& oracleSql) override;
    void commit() override;
    void rollback() override;
    std::string userName() const override { return m_user; }

    void* dbc() const override { return m_dbc; }
    OdbcDialect& dialect() const override { return *m_dialect; }
    bool inTransaction() const { return m_inTransaction; }

    Guard beforeStatement(bool change) override;
    void afterStatement(const Guard& guard) override;
    void afterFailure(const Guard& guard) noexcept override;
    void noteChanged(const std::vector<std::string>& tables) override;
    void beforeQuery() override;

    void execCancellable(OdbcStatementHandle& handle, const std::string& sql) override;
    void exec(const std::string& sql) override;
    std::string firstText(const std::string& sql,
                          const std::vector<std::pair<std::string, std::string>>& params) override;
    // Runs a script of several statements (splitPostgresScript), in order.
    void execScript(const std::string& script);
    std::string errorText(short handleType, void* handle) const override;

protected:
    void interrupt() override;

private:
    void endTransaction(bool commit);
    void setAutocommit(bool on);

    std::shared_ptr<OdbcDialect> m_dialect;
    std::string m_user;
    std::string m_password; // only to keep it out of error texts
    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_emulate = false;
    bool m_inTransaction = false;
    std::vector<std::string> m_staleTables;
    void* m_running = nullptr; // the statement handle executing now; under cancelMutex()
};

// The diagnostic records of a handle: the server's text without the
// driver-manager and driver prefixes, and its SQLSTATE.
struct OdbcDiagnostic
{
    std::string sqlState;
    int nativeCode = 0;
    std::string message;
};
OdbcDiagnostic readDiagnostic(short handleType, void* handle);

} // namespace lirva::db::odbc
