#pragma once
// One connection of the embedded server: one SQLite connection on
// <folder>/main.db, which holds every schema of the suite (SchemaNames.h), in
// WAL mode, the Oracle functions and the suite's server objects registered,
// and the user logged in. It keeps Oracle's transaction model: the first
// change opens a transaction that lasts until COMMIT or ROLLBACK.

#include "platform/db/Driver.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lirva::db::sqlite {

class OracleTranslator;

// How long a statement waits for another connection's lock before failing,
// in milliseconds, unless the connection's "BUSY TIMEOUT" parameter says
// otherwise.
inline constexpr int kDefaultBusyTimeoutMs = 10000;

class SqliteConnection : public NativeConnection
{
public:
    // Opens and logs in; throws DatabaseError and leaves nothing open on failure.
    SqliteConnection(const std::string& folder, std::shared_ptr<ServerExtension> extension,
                     std::shared_ptr<OracleTranslator> translator, const std::string& user,
                     const std::string& password, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::unique_ptr<NativeStatement> prepare(const std::string& oracleSql) override;
    void commit() override;
    void rollback() override;
    std::string userName() const override { return m_state.user; }

protected:
    // sqlite3_interrupt; a statement that starts after it, before the
    // interrupt can reach it, is stopped by the progress handler.
    void interrupt() override;

public:
    sqlite3* db() const { return m_db; }
    ConnectionState& state() { return m_state; }
    ServerExtension& extension() { return *m_extension; }
    const std::string& folder() const { return m_folder; }

    // Opens the implicit transaction unless one is already open.
    void beginTransaction();
    bool inTransaction() const;
    // True when the open transaction has changed the database file; changes
    // of the session's own tables (temp) alone hold no lock anybody else
    // could meet.
    bool changesSharedFiles() const;
    // Runs SQLite text without parameters or rows; throws DatabaseError.
    void exec(const char* sql);
    // SQLite text with the schemas' names as the one database file has them.
    std::string nativeSql(std::string_view sql) const;
    // The connection's last error in Oracle's terms where SQLite's own text
    // would mislead: a refused right is ORA-01031, the write lock still held
    // by another session when the busy timeout ends is ORA-00054 naming the
    // schemas the waiting statement was to change, a snapshot another
    // session's commit made stale is ORA-08177. Other texts pass unchanged.
    // `failed` is the statement whose step failed, when there is one.
    std::string lastErrorText(sqlite3_stmt* failed = nullptr) const;
    // The connection's last error as the one failure type.
    [[noreturn]] void raiseLastError(sqlite3_stmt* failed = nullptr) const;

private:
    std::string m_folder;
    std::shared_ptr<ServerExtension> m_extension;
    std::shared_ptr<OracleTranslator> m_translator;
    std::vector<std::string> m_schemas;
    ConnectionState m_state;
    int m_busyTimeoutMs;
    sqlite3* m_db = nullptr;
};

} // namespace lirva::db::sqlite
