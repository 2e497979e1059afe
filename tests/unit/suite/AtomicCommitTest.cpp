// A transaction over two schemas is atomic whatever kills its writer: the
// writer process dies by SIGKILL before each of its writes and syncs in
// turn, and after each death the database holds all of the transaction or
// none of it. In WAL mode a transaction's pages reach the disk only when it
// commits or outgrows the page cache: the points are those of the COMMIT
// (the log's frames and syncs), of the checkpoint at close and, for a large
// transaction, of its statements.

#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lirva;

struct Death
{
    bool killed = false;
    bool inCommit = false; // the writer had begun its COMMIT
    int exitCode = -1;
    std::string err;
};

Death runWriter(const std::string& folder, long point, bool large)
{
    const std::string errFile = folder + "-writer.err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 2) < 0)
            _exit(127);
        const std::string tool = LIRVA_BINARY_DIR "/bin/suite_kill_writer";
        const std::string k = std::to_string(point);
        ::execl(tool.c_str(), tool.c_str(), folder.c_str(), "ADMIN", "admin-pw", k.c_str(),
                large ? "large" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Death d;
    std::ifstream in(errFile);
    std::ostringstream text;
    text << in.rdbuf();
    d.err = text.str();
    std::filesystem::remove(errFile);
    d.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    d.inCommit = d.err.find("commit") != std::string::npos;
    d.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return d;
}

long long scalar(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, suite::nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << ": " << sql;
        return -1;
    }
    const long long value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

std::string text(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
}

struct Deaths
{
    int killed = 0;
    int killedInCommit = 0;
    int foundWhole = 0;
    bool finished = false;
};

// Kills the writer at its points first, first + step, ... until it finishes,
// and checks the database after each death.
Deaths killAlong(bool large, long step)
{
    Deaths result;
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("db")).toStdString();
    suite::createDatabase(folder, "ADMIN", "admin-pw");

    int& killed = result.killed;
    int& killedInCommit = result.killedInCommit;
    int& foundWhole = result.foundWhole;
    bool& finished = result.finished;
    for (long point = 1; point <= 20000 && !finished; point += step) {
        const Death d = runWriter(folder, point, large);
        if (!d.killed) {
            EXPECT_EQ(d.exitCode, 0) << "point " << point << ": " << d.err;
            finished = true;
        } else {
            ++killed;
            killedInCommit += d.inCommit ? 1 : 0;
        }
        // Opening the database recovers what the dead writer left.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder + "/main.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open the database after point " << point;
            break;
        }
        EXPECT_EQ(text(db, "PRAGMA integrity_check"), "ok") << "point " << point;
        const long long empresas =
            scalar(db, "SELECT count(*) FROM lirva_fis.EMPRESA WHERE CODIGO_EMPRESA > 5000");
        const long long familias =
            scalar(db, "SELECT count(*) FROM lirva_mat.FAMILIA WHERE CODIGO_FAMILIA > 5000");
        EXPECT_TRUE((empresas == 0 && familias == 0) || (empresas == 300 && familias == 300))
            << "point " << point << ": " << empresas << " companies, " << familias << " families";
        if (finished) {
            EXPECT_EQ(empresas, 300);
        } else if (empresas > 0) {
            // Killed after the commit reached the disk: the next run starts afresh.
            ++foundWhole;
            EXPECT_TRUE(d.inCommit) << "point " << point;
            sqlite3_exec(db,
                         suite::nativeSql("DELETE FROM lirva_fis.EMPRESA WHERE CODIGO_EMPRESA > "
                                          "5000; DELETE FROM lirva_mat.FAMILIA WHERE "
                                          "CODIGO_FAMILIA > 5000")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    return result;
}

TEST(AtomicCommit, AWriterKilledAtAnyPointOfItsCommitLeavesAllOrNothingOfItsTwoSchemas)
{
    const Deaths d = killAlong(false, 1);
    RecordProperty("killed", d.killed);
    RecordProperty("killed_in_commit", d.killedInCommit);
    RecordProperty("found_whole", d.foundWhole);
    EXPECT_TRUE(d.finished);
    // Deaths at every point of the COMMIT and the checkpoint, both before
    // the commit reached the log and after.
    EXPECT_GT(d.killed, 20);
    EXPECT_GT(d.killedInCommit, 3);
    EXPECT_GT(d.foundWhole, 0);
    EXPECT_LT(d.foundWhole, d.killedInCommit);
}

// A transaction larger than the page cache writes its pages to the log while
// its statements run: a death then leaves them there uncommitted, and the
// database holds none of it. Every 23rd point, to keep the run short.
TEST(AtomicCommit, AWriterKilledWhileItsPagesSpillLeavesNothing)
{
    const Deaths d = killAlong(true, 23);
    RecordProperty("killed", d.killed);
    RecordProperty("killed_in_commit", d.killedInCommit);
    EXPECT_TRUE(d.finished);
    EXPECT_GT(d.killed - d.killedInCommit, 10); // deaths before the COMMIT began
    EXPECT_GT(d.killedInCommit, 3);
}

} // namespace
