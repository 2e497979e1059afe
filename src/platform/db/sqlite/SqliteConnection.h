#pragma once
// One connection of the embedded server: one SQLite connection on
// <folder>/main.db with every schema of the suite attached under its own
// name, the Oracle functions and the suite's server objects registered, and
// the user logged in. It keeps Oracle's transaction model: the first change
// opens a transaction that lasts until COMMIT or ROLLBACK.

#include "platform/db/Driver.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <memory>
#include <string>

struct sqlite3;

namespace lirva::db::sqlite {

class OracleTranslator;

class SqliteConnection : public NativeConnection
{
public:
    // Opens and logs in; throws DatabaseError and leaves nothing open on failure.
    SqliteConnection(const std::string& folder, std::shared_ptr<ServerExtension> extension,
                     std::shared_ptr<OracleTranslator> translator, const std::string& user,
                     const std::string& password);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::unique_ptr<NativeStatement> prepare(const std::string& oracleSql) override;
    void commit() override;
    void rollback() override;
    std::string userName() const override { return m_state.user; }

    sqlite3* db() const { return m_db; }
    ConnectionState& state() { return m_state; }
    ServerExtension& extension() { return *m_extension; }
    const std::string& folder() const { return m_folder; }

    // Opens the implicit transaction unless one is already open.
    void beginTransaction();
    bool inTransaction() const;
    // True when the open transaction has changed a shared file (main.db or
    // a schema's file); changes of the session's own tables (temp) alone
    // hold no lock anybody else could meet.
    bool changesSharedFiles() const;
    // Runs SQLite text without parameters or rows; throws DatabaseError.
    void exec(const char* sql);
    // The connection's last error in Oracle's terms where SQLite's own text
    // would mislead: a refused right is ORA-01031, a lock still held by
    // another session when the busy timeout ends is ORA-00054 naming the
    // schemas held. Other texts pass unchanged.
    std::string lastErrorText() const;
    // The connection's last error as the one failure type.
    [[noreturn]] void raiseLastError() const;

private:
    std::string m_folder;
    std::shared_ptr<ServerExtension> m_extension;
    std::shared_ptr<OracleTranslator> m_translator;
    ConnectionState m_state;
    sqlite3* m_db = nullptr;
};

} // namespace lirva::db::sqlite
