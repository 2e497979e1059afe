// lirva-host as a user runs it: the demo without a display, and the failures
// it must report with a clear message and a non-zero exit.

#include "suite/EmbeddedServer.h"

#include "RunProgram.h"
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun
{
    // Stays -1 only if never assigned; host() always copies the program's status into it.
    int exitCode = -1;
    QString output;
};

class HostTest : public ::testing::Test
{
protected:
    // Runs lirva-host headless (no display, no platform chosen), with its
    // data folder in a temporary place.
    HostRun host(const QStringList& arguments, const QStringList& environment = {})
    {
        // Each name paired with std::nullopt is one the host is run without, so no display or
        // platform is inherited from the machine running the tests and no password leaks in from
        // the caller's environment.
        lirva::test::ProgramOptions options;
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LIRVA_PASSWORD", "XDG_RUNTIME_DIR"})
            options.env.push_back({QLatin1String(name), std::nullopt});
        // HOME and XDG_DATA_HOME both point into the temporary folder, so the demo database lands
        // under <tmp>/data/lirva/demo, the path the demo test checks for.
        options.env.push_back({QStringLiteral("HOME"), m_dir.path()});
        options.env.push_back({QStringLiteral("XDG_DATA_HOME"), m_dir.path() + "/data"});
        // LIRVA_SETTINGS names a file the test never creates, so every run starts from settings it
        // does not find rather than any left by an earlier run.
        options.env.push_back({QStringLiteral("LIRVA_SETTINGS"), m_dir.path() + "/none.conf"});
        // Extra "NAME=value" pairs are split at the first '='; section('=', 1) keeps the rest
        // whole, so "LIRVA_TEST_LIBEXIT_MARK=/tmp/x/libexit.mark" gives the name and the full
        // path. They are added after the fixed entries above.
        for (const QString& pair : environment)
            options.env.push_back({pair.section('=', 0, 0), pair.section('=', 1)});
        // Two minutes bounds a run that never ends, such as a window left open.
        options.timeout = std::chrono::minutes(2);
        const lirva::test::ProgramRun run = lirva::test::runProgram(
            lirva::test::builtProgram(QStringLiteral("lirva-host")), arguments, options);
        // Only the status and the captured output are kept; the tests judge the host by these two
        // alone.
        return {run.status, run.out};
    }
    // Creates a database in <tmp>/db with user ANA and password "senha-certa", the password the
    // login tests pass back through LIRVA_PASSWORD.
    std::string database()
    {
        const std::string folder = m_dir.path().toStdString() + "/db";
        lirva::suite::createDatabase(folder, "ANA", "senha-certa");
        return folder;
    }

    // A fresh fixture, and so a fresh folder, per test; runs inside one test share it, which is
    // how a later run finds the database an earlier one made.
    QTemporaryDir m_dir;
};

TEST_F(HostTest, DemoOpensAndClosesTheWindowOffscreen)
{
    // The first run in the new folder has to create the demo database, hence the "creating" line
    // and the folder check below.
    const HostRun run = host({"--auto-close", "100"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("creating the demo database")) << run.output.toStdString();
    EXPECT_TRUE(
        run.output.contains("closing the window \"Demonstrativo do Resultado do Exercício\""))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("opened and closed offscreen")) << run.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/data/lirva/demo"));
    // A quiet run: only the host's own lines, no toolkit warning (runtime
    // folder, size hints of the offscreen platform).
    for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("lirva-host: ")) << line.toStdString();

    // Modeless, with the host's own event loop, on the database made before.
    const HostRun again = host({"--auto-close", "100", "--modeless", "--language", "2"});
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
    // The second run shares m_dir with the first, so the database already exists and nothing is
    // created again.
    EXPECT_FALSE(again.output.contains("creating")) << again.output.toStdString();

    // Without a display and without --auto-close the host closes the window itself.
    const HostRun plain = host({});
    EXPECT_EQ(plain.exitCode, 0) << plain.output.toStdString();
    EXPECT_TRUE(plain.output.contains("opened and closed offscreen")) << plain.output.toStdString();
}

// The wrong password must give a non-zero exit, carry the server's error code, and never echo the
// password itself, in any letter case.
TEST_F(HostTest, WrongPasswordFailsWithoutShowingIt)
{
    const std::string folder = database();
    const HostRun run =
        host({"--db", QString::fromStdString(folder), "--user", "ANA", "--auto-close", "100"},
             {"LIRVA_PASSWORD=senha-errada-XYZ"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("ORA-01017")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("senha-errada-XYZ", Qt::CaseInsensitive));

    // host() removes LIRVA_PASSWORD and this run does not give it back, so the host must refuse
    // and name the variable it expected.
    const HostRun noPassword =
        host({"--db", QString::fromStdString(folder), "--user", "ANA", "--auto-close", "100"});
    EXPECT_NE(noPassword.exitCode, 0);
    EXPECT_TRUE(noPassword.output.contains("LIRVA_PASSWORD")) << noPassword.output.toStdString();
}

// The failing plug-in's DBSync throws; the host has to print the exception text, exit with exactly
// 1, and still call LibExit, which the mark file in the temporary folder proves.
TEST_F(HostTest, EntryPointFailureIsReportedAndLibExitStillRuns)
{
    const std::string folder = database();
    const QString mark = m_dir.path() + "/libexit.mark";
    // LIRVA_BINARY_DIR is a string literal joined to the path at compile time.
    const HostRun run = host({"--db", QString::fromStdString(folder), "--user", "ANA", "--library",
                              LIRVA_BINARY_DIR "/bin/liblirva_failing_plugin.so"},
                             {"LIRVA_PASSWORD=senha-certa", "LIRVA_TEST_LIBEXIT_MARK=" + mark});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("DBSync failed: servidor indisponível"))
        << run.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(mark));
}

TEST_F(HostTest, FailedPostingAndLookupOpenTheirWindows)
{
    const QString folder = QString::fromStdString(database());
    const QStringList login = {"--db", folder, "--user", "ANA", "--auto-close", "100"};
    const QStringList password = {"LIRVA_PASSWORD=senha-certa"};

    // A database without invoices: the posting fails with two inconsistencies
    // of its own, which the plug-in's window lists until it is closed.
    const HostRun posting = host(login + QStringList{"--failed-posting"}, password);
    EXPECT_EQ(posting.exitCode, 0) << posting.output.toStdString();
    EXPECT_TRUE(posting.output.contains("closing the window \"Inconsistências Contábeis\""))
        << posting.output.toStdString();
    EXPECT_TRUE(posting.output.contains("the posting failed with 2 inconsistencies"))
        << posting.output.toStdString();
    // The posting's own inconsistencies must be reported without the text CTB_ONLINE appearing
    // anywhere in the output.
    EXPECT_FALSE(posting.output.contains("CTB_ONLINE")) << posting.output.toStdString();

    const HostRun lookup = host(login + QStringList{"--lookup", "materials"}, password);
    EXPECT_EQ(lookup.exitCode, 0) << lookup.output.toStdString();
    // The lookup window title ends in a space, and the match keeps it; the auto-close ends the
    // lookup as a cancel.
    EXPECT_TRUE(lookup.output.contains("closing the window \"Pesquisa \""))
        << lookup.output.toStdString();
    EXPECT_TRUE(lookup.output.contains("lookup cancelled")) << lookup.output.toStdString();
}

// Every case must fail with a non-zero exit and an output holding its `says` text.
TEST_F(HostTest, BadOptionsAreRefused)
{
    struct Case
    {
        QStringList arguments;
        // Substring the host's refusal must contain; also streamed as the failure note so a broken
        // case names itself.
        const char* says;
    };
    const Case cases[] = {
        {{"--language", "7"}, "--language"},
        {{"--company", "x"}, "--company"},
        {{"--auto-close", "-5"}, "--auto-close"},
        {{"--db", "/nonexistent/lirva"}, "does not exist"},
        {{"--library", "/nonexistent/plugin.so", "--password", "x"}, "Cannot load the plug-in"},
        {{"--lookup", "clientes"}, "--lookup takes companies or materials"},
        {{"--single"}, "--single goes with --lookup"},
        {{"--failed-posting", "--lookup", "companies"}, "exclude each other"},
    };
    for (const Case& c : cases) {
        // A window that opens after all must not hold the test up.
        QStringList arguments = c.arguments;
        // --auto-close 100 is only appended when the case has none, so the "-5" case is refused
        // for its own value and not overridden.
        if (!arguments.contains("--auto-close"))
            arguments << "--auto-close"
                      << "100";
        const HostRun run = host(arguments);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_TRUE(run.output.contains(c.says)) << run.output.toStdString();
    }
}

} // namespace
