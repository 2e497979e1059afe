#include "suite/DemoData.h"

#include "suite/DemoGenerator.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lirva::suite {

using db::DatabaseError;
using db::DateTime;

namespace {

using namespace demo;

struct Connection
{
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

void openFolder(Connection& c, const std::filesystem::path& base)
{
    const std::filesystem::path main = base / "main.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(main, ec))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    if (sqlite3_open_v2(main.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw DatabaseError(c.db ? sqlite3_errmsg(c.db) : "out of memory");
    sqlite3_busy_timeout(c.db, db::sqlite::kDefaultBusyTimeoutMs);
}

const ScaleSpec& scaleNamed(const std::string& name)
{
    for (const ScaleSpec& s : kScales)
        if (name == s.name)
            return s;
    std::string known;
    for (const ScaleSpec& s : kScales)
        known += std::string(known.empty() ? "" : ", ") + s.name;
    throw DatabaseError("Unknown demo scale '" + name + "' (known: " + known + ")");
}

} // namespace

std::vector<std::string> demoScales()
{
    std::vector<std::string> names;
    for (const ScaleSpec& s : kScales)
        names.push_back(s.name);
    return names;
}

namespace {

// One count read with a text bound as ?1.
long long countUserRows(sqlite3* db, const char* sql, const std::string& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    db::sqlite::checkBind(
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT));
    const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

} // namespace

std::string demoUserName()
{
    return "DEMO";
}

std::string demoPasswordSetting()
{
    const char* value = std::getenv("LIRVA_DEMO_PASSWORD");
    return value && *value ? value : "demo";
}

DemoSummary fillDemo(const std::string& folder, const std::string& scale,
                     const std::function<void(const std::string&)>& progress)
{
    const ScaleSpec& spec = scaleNamed(scale);
    const std::filesystem::path base = std::filesystem::absolute(folder);
    DemoSummary summary;
    {
        Connection c;
        openFolder(c, base);
        if (scalarInt(c.db, "SELECT count(*) FROM lirva_mat.MATERIAL") > 0 ||
            scalarInt(c.db, "SELECT count(*) FROM lirva_fis.EMPRESA") > 0)
            throw DatabaseError("The database " + base.string() +
                                " already holds data; demo data goes into a new one");
        // A new database: its files are written without waiting for the disk
        // (a power cut may lose it; an interrupted run rolls back from the
        // journal), in one transaction.
        exec(c.db, "PRAGMA main.synchronous = OFF");
        exec(c.db, "BEGIN");
        try {
            Generator generator(c.db, spec, progress);
            summary = generator.run();
            exec(c.db, "COMMIT");
        } catch (...) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Statistics for the query planner, but none for the small code
        // tables (kinds of write-off, of title, of collection, ...): with a
        // row count of a handful SQLite takes them for the outer loops of the
        // statements' joins and reads the period's receipts once per code.
        // Without statistics it assumes them large and reaches them through
        // their keys.
        if (progress)
            progress("statistics for the query planner");
        exec(c.db, "ANALYZE");
        if (scalarInt(c.db, "SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_stat1'") >
            0)
            exec(c.db, "DELETE FROM main.sqlite_stat1 WHERE CAST(stat AS INTEGER) < 1000");
    }

    // The demo user and the companies it may see: all but the last.
    const std::string user = demoUserName();
    bool exists = false;
    {
        Connection c;
        openFolder(c, base);
        exists = countUserRows(c.db, "SELECT count(*) FROM main.SUITE_USUARIO WHERE USUARIO = ?1",
                               user) > 0;
    }
    if (!exists)
        createUser(folder, user, demoPasswordSetting());
    Connection c;
    openFolder(c, base);
    // The user's name is bound, never spliced into the text.
    sqlite3_stmt* grant = nullptr;
    if (sqlite3_prepare_v2(c.db,
                           nativeSql("INSERT OR IGNORE INTO lirva.USUARIO_EMPRESA (USUARIO, "
                                     "CODIGO_EMPRESA) VALUES (?1, ?2)")
                               .c_str(),
                           -1, &grant, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(c.db));
    for (int code = 1; code <= spec.companies; ++code) {
        db::sqlite::checkBind(
            sqlite3_bind_text(grant, 1, user.c_str(), int(user.size()), SQLITE_TRANSIENT));
        db::sqlite::checkBind(sqlite3_bind_int(grant, 2, code));
        const int rc = sqlite3_step(grant);
        sqlite3_reset(grant);
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(c.db);
            sqlite3_finalize(grant);
            throw DatabaseError(message);
        }
    }
    sqlite3_finalize(grant);
    summary.rows += spec.companies;
    return summary;
}

} // namespace lirva::suite
