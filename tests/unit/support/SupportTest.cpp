// The test-support library holds its promises: a program past its time
// limit is killed and the run fails with what it wrote; whatever happens in
// the steps inside a modal window, the window closes and the call that
// opened it returns with the failure reported.

#include "ModalWindow.h"
#include "RunProgram.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace lirva::test;

// The failures a statement reports, kept from the running test.
struct Failures
{
    ::testing::TestPartResultArray results;
    std::string text(int i) const { return results.GetTestPartResult(i).message(); }
};

TEST(RunProgram, GivesStatusOutputInputAndEnvironment)
{
    ProgramOptions options;
    options.env = {{QStringLiteral("LIRVA_SUPPORT_SET"), QStringLiteral("posto")},
                   {QStringLiteral("HOME"), std::nullopt}};
    options.input = "entrada\n";
    options.mergeErrors = false;
    const ProgramRun run = runProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("read x; echo \"$x $LIRVA_SUPPORT_SET ${HOME-semhome}\"; echo erro >&2; "
                        "exit 3")},
        options);
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.out, QStringLiteral("entrada posto semhome\n"));
    EXPECT_EQ(run.err, QStringLiteral("erro\n"));
}

TEST(RunProgram, AProgramPastItsLimitIsKilledAndFailsTheTestWithItsOutput)
{
    Failures f;
    ProgramRun run;
    {
        ::testing::ScopedFakeTestPartResultReporter keep(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        ProgramOptions options;
        options.timeout = std::chrono::milliseconds(300);
        run = runProgram(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("echo comecou; exec sleep 60")},
                         options);
    }
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.status, -1);
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_NE(f.text(0).find("was killed"), std::string::npos) << f.text(0);
    EXPECT_NE(f.text(0).find("comecou"), std::string::npos) << f.text(0);
}

TEST(RunProgram, AProgramThatDoesNotStartFailsTheTest)
{
    Failures f;
    {
        ::testing::ScopedFakeTestPartResultReporter keep(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        EXPECT_EQ(runProgram(QStringLiteral("/nonexistent/program"), {}).status, -1);
    }
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_NE(f.text(0).find("did not start"), std::string::npos) << f.text(0);
}

// Each way the steps can go wrong ends with the dialog closed and the
// failure reported, instead of a dialog waiting for a click nobody makes.
TEST(InModal, ClosesTheWindowWhateverBecameOfTheSteps)
{
    struct Case
    {
        const char* what;
        std::function<void(QWidget*)> steps;
        const char* failure; // a piece of the one failure expected; null for none
    };
    const Case cases[] = {
        {"steps that pass and leave it open", [](QWidget*) {}, nullptr},
        {"an assertion that fails", [](QWidget* w) { ASSERT_EQ(w, nullptr) << "falhou"; },
         "falhou"},
        {"an exception", [](QWidget*) { throw std::runtime_error("explodiu"); }, "explodiu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        bool ran = false;
        Failures f;
        {
            ::testing::ScopedFakeTestPartResultReporter keep(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &f.results);
            inModal([&dialog] { return static_cast<QWidget*>(&dialog); },
                    [&](QWidget* w) {
                        ran = true;
                        c.steps(w);
                    });
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        }
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dialog.isVisible());
        if (!c.failure) {
            EXPECT_EQ(f.results.size(), 0);
            continue;
        }
        ASSERT_EQ(f.results.size(), 1);
        EXPECT_NE(f.text(0).find(c.failure), std::string::npos) << f.text(0);
    }
}

// The window looked for never comes up (another one did): the test fails
// and the modal window that is up is closed, so the test goes on.
TEST(InModal, AWindowThatDoesNotComeUpFailsAndTheModalUpIsClosed)
{
    QDialog other;
    bool ran = false;
    Failures f;
    {
        ::testing::ScopedFakeTestPartResultReporter keep(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &f.results);
        inModal([]() -> QWidget* { return nullptr; }, [&](QWidget*) { ran = true; },
                std::chrono::milliseconds(200));
        other.exec();
    }
    EXPECT_FALSE(ran);
    EXPECT_FALSE(other.isVisible());
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_NE(f.text(0).find("did not come up"), std::string::npos) << f.text(0);
}

} // namespace
