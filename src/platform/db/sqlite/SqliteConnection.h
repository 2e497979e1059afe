#pragma once
// One connection of the embedded server: one SQLite connection on
// <folder>/main.db, which holds every schema of the suite (SchemaNames.h), in
// WAL mode, the Oracle functions and the suite's server objects registered,
// and the user logged in. It keeps Oracle's transaction model: the first
// change opens a transaction that lasts until COMMIT or ROLLBACK.

#include "platform/db/sqlite/SqliteSession.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lirva::db::sqlite {

class OracleTranslator;

// How long a statement waits for another connection's lock before failing,
// in milliseconds, unless the connection's "BUSY TIMEOUT" parameter says
// otherwise.
inline constexpr int kDefaultBusyTimeoutMs = 10000;

class SqliteConnection final : public SqliteSession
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
    sqlite3* db() const override { return m_db; }
    ConnectionState& state() override { return m_state; }
    ServerExtension& extension() override { return *m_extension; }
    const std::string& folder() const { return m_folder; }

    void beginTransaction() override;
    bool inTransaction() const override;
    bool changesSharedFiles() const override;
    void exec(const char* sql) override;
    std::string nativeSql(std::string_view sql) const override;
    std::string lastErrorText(sqlite3_stmt* failed = nullptr) const override;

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
