// Four users run the income statement at once (lirva-host --pdf, each its
// own process: login, the chain of statements, the PDF), first alone, then
// while the administrator holds a long write transaction: an uncommitted
// change of every receivable title (larger than SQLite's page cache, so its
// pages are already in the log) that the report itself reads. See README.md.

#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace lirva;

// Times four report processes started together on one shared demo database: once with no other
// connection, and once while this process holds an open write transaction on that database. demo
// builds the database once, before any timing. startReport forks and execs one report run for each
// reader. QuatroLeitores starts every reader, waits for each one, and records that span as the
// iteration's manual time. The writer transaction is opened before the loop, kept through every
// iteration and rolled back at the end, so the data the readers see never changes between
// iterations.
constexpr int kReaders = 4;

struct Demo
{
    QTemporaryDir dir;
    std::string folder;
    suite::DemoSummary summary;
};

Demo& demo()
{
    // Built on the first call only, so main's call pays for the demo data before the benchmarks
    // start. The settings variable is set in this process and reaches each forked report through
    // its inherited environment.
    static Demo d = [] {
        Demo made;
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        made.folder = made.dir.filePath(QStringLiteral("demo")).toStdString();
        suite::createDatabase(made.folder, "ADMIN", "admin-pw");
        made.summary = suite::fillDemo(made.folder, "medium");
        return made;
    }();
    return d;
}

std::string day(double systemDate)
{
    // Counts whole days from the epoch given here. The cast drops any fraction, so 2.75 formats as
    // the same day as 2.0.
    return QDate(1899, 12, 30)
        .addDays(static_cast<qint64>(systemDate))
        .toString(QStringLiteral("dd/MM/yyyy"))
        .toStdString();
}

pid_t startReport(const Demo& d, int reader)
{
    const std::string pdf = d.dir.filePath(QStringLiteral("dre%1.pdf").arg(reader)).toStdString();
    const std::string from = day(d.summary.firstDay), to = day(d.summary.lastDay);
    const std::string user = suite::demoUserName();
    // The strings are built before the fork, so the child only changes its environment and execs.
    const pid_t child = ::fork();
    if (child == 0) {
        // The report's stdout and stderr are both discarded; only the exit status is used.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        setenv("LIRVA_PASSWORD", suite::demoPasswordSetting().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        unsetenv("DISPLAY");
        const std::string host = LIRVA_BINARY_DIR "/bin/lirva-host";
        ::execl(host.c_str(), host.c_str(), "--db", d.folder.c_str(), "--user", user.c_str(),
                "--companies", "1", "--from", from.c_str(), "--to", to.c_str(), "--pdf",
                pdf.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. Status 127 makes the parent count the run as failed.
        _exit(127);
    }
    return child;
}

void QuatroLeitores(benchmark::State& state)
{
    Demo& d = demo();
    // Argument 0 runs the readers alone; argument 1 runs them with the writer.
    const bool writer = state.range(0) == 1;
    sqlite3* db = nullptr;
    if (writer) {
        sqlite3_open_v2((d.folder + "/main.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        char* error = nullptr;
        // Both updates add zero, so values stay the same, but every row of both tables is
        // rewritten inside the uncommitted transaction.
        if (sqlite3_exec(db,
                         "BEGIN; UPDATE \"lirva_fin.TITULO_RECEBER\" SET VALOR = VALOR + 0; "
                         "UPDATE \"lirva_mat.ITEM_ENTRADA\" SET QUANTIDADE = QUANTIDADE + 0",
                         nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error ? error : "the writer failed");
            sqlite3_free(error);
            sqlite3_close(db);
            return;
        }
    }
    // How much of the writer's change SQLite already wrote to the log.
    struct stat log;
    // Zero when the log file does not exist.
    state.counters["log_mb"] =
        ::stat((d.folder + "/main.db-wal").c_str(), &log) == 0 ? double(log.st_size) / 1e6 : 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::vector<pid_t> readers;
        // Every reader is forked before any is waited for, so all four run at once.
        for (int r = 1; r <= kReaders; ++r)
            readers.push_back(startReport(d, r));
        bool failed = false;
        for (pid_t p : readers) {
            int status = 0;
            ::waitpid(p, &status, 0);
            // A run killed by a signal, or one with a non-zero exit (127 included), marks the
            // iteration failed.
            failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        // Recorded before the failure check, so a failing iteration still reports its time.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (failed) {
            state.SkipWithError("a report run failed");
            break;
        }
    }
    if (db) {
        // Discards the writer's change, leaving the demo as it was.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
// UseManualTime makes the reported time the one set per iteration: the wall span from the first
// fork to the last exit.
BENCHMARK(QuatroLeitores)
    ->ArgName("escritor")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const Demo& d = demo();
    std::fprintf(stderr, "medium demo data: %lld rows\n", d.summary.rows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
