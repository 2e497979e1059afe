#pragma once
// A database folder for one test and a raw connection to it, opened the way
// the embedded server's driver opens one (main.db, which holds every schema,
// server objects installed, login checked); its native text names the
// schemas' tables as nativeSql reads them.

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/ServerExtension.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lirva::suite::test {

inline constexpr const char* kUser = "GERENTE";
inline constexpr const char* kPassword = "s3nha-do-Gerente!";

// A raw SQLite connection to a database folder with the server objects.
class RawConnection
{
public:
    RawConnection(const std::string& folder, const std::string& user, const std::string& password)
        : m_state(std::make_unique<db::sqlite::ConnectionState>())
    {
        namespace fs = std::filesystem;
        if (sqlite3_open_v2((fs::path(folder) / "main.db").c_str(), &m_db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            throw db::DatabaseError("cannot open main.db");
        try {
            sqlite3_busy_timeout(m_db, 5000);
            m_server.install(m_db, m_state.get());
            m_server.authenticate(m_db, user, password);
        } catch (...) {
            sqlite3_close_v2(m_db);
            throw;
        }
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* db() const { return m_db; }
    // Closes with sqlite3_close, which refuses while any statement is left unfinalized.
    int closeStrictly()
    {
        const int rc = sqlite3_close(m_db);
        if (rc == SQLITE_OK)
            m_db = nullptr;
        return rc;
    }
    db::sqlite::ConnectionState& state() { return *m_state; }
    SuiteServer& server() { return m_server; }

    // Runs SQLite text; throws DatabaseError with the server's text.
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, nativeSql(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : sqlite3_errmsg(m_db);
            sqlite3_free(error);
            throw db::DatabaseError(text);
        }
    }

    // Rows of a query, each value as text ("NULL" for null), with `args` bound
    // in order as text or, when they parse as a number, as numbers.
    std::vector<std::vector<std::string>>
    rows(const std::string& sql, const std::vector<std::optional<std::string>>& args = {})
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw db::DatabaseError(sqlite3_errmsg(m_db));
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i])
                sqlite3_bind_text(stmt, int(i + 1), args[i]->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, int(i + 1));
        }
        std::vector<std::vector<std::string>> out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                row.push_back(sqlite3_column_type(stmt, c) == SQLITE_NULL
                                  ? "NULL"
                                  : reinterpret_cast<const char*>(text));
            }
            out.push_back(std::move(row));
        }
        const std::string error = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw db::DatabaseError(error);
        return out;
    }

    std::string value(const std::string& sql,
                      const std::vector<std::optional<std::string>>& args = {})
    {
        const auto r = rows(sql, args);
        if (r.empty())
            throw db::DatabaseError("no row");
        return r.front().front();
    }

private:
    SuiteServer m_server;
    std::unique_ptr<db::sqlite::ConnectionState> m_state;
    sqlite3* m_db = nullptr;
};

// The error text of running `sql`, or "" when it succeeds.
inline std::string errorOf(RawConnection& c, const std::string& sql)
{
    try {
        c.exec(sql);
    } catch (const db::DatabaseError& e) {
        return e.what();
    }
    return {};
}

// A fresh database for the whole test suite of a file (creation hashes
// passwords, which takes a moment).
class SuiteDatabase
{
public:
    SuiteDatabase()
    {
        folder = dir.path().toStdString() + "/db";
        createDatabase(folder, kUser, kPassword);
    }
    QTemporaryDir dir;
    std::string folder;
};

} // namespace lirva::suite::test
