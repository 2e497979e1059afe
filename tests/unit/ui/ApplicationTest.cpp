/*
 * Checks the application object in both its modes, the wait cursor and deferred deletion. The test
 * binary already has a QApplication, so the first test sees the adopting mode. The creating mode
 * needs a process without one, so a separate probe program runs and its output and exit status are
 * read.
 */
#include "platform/ui/Application.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/WaitCursor.h"

#include "RunProgram.h"
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lirva::ui;

TEST(Application, AdoptsTheHostApplicationAndNeverDeletesIt)
{
    QApplication* host = qApp;
    {
        Application app;
        EXPECT_FALSE(app.ownsQApplication());
        EXPECT_EQ(app.qApplication(), host);
        EXPECT_EQ(Application::instance(), &app);
        // While one Application is alive, a second one throws std::logic_error.
        EXPECT_THROW(Application second, std::logic_error);
    }
    // Leaving the scope clears the instance but leaves the host QApplication alive.
    EXPECT_EQ(Application::instance(), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), host);
}

TEST(Application, CreatesAnOffscreenApplicationWithoutADisplayAndDeletesIt)
{
    lirva::test::ProgramOptions options;
    // With these three variables unset there is no display, so the probe must choose the offscreen
    // platform itself.
    options.env = {{QStringLiteral("DISPLAY"), std::nullopt},
                   {QStringLiteral("WAYLAND_DISPLAY"), std::nullopt},
                   {QStringLiteral("QT_QPA_PLATFORM"), std::nullopt}};
    // Errors are kept apart so that out holds only the probe's stdout, where "platform=" is
    // printed.
    options.mergeErrors = false;
    options.timeout = std::chrono::seconds(30);
    const lirva::test::ProgramRun probe =
        lirva::test::runProgram(QStringLiteral(LIRVA_UI_APP_PROBE), {}, options);
    const QString& out = probe.out;
    // The probe returns its count of failed checks, so 0 means every check held.
    EXPECT_EQ(probe.status, 0) << probe.outAndErr().toStdString();
    EXPECT_TRUE(out.contains("platform=offscreen")) << out.toStdString();
}

TEST(WaitCursor, ShowsTheHourglassForTheScopeAndRestoresItOnFailure)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // The inner WaitCursor ends here, but the override must stay while the outer one is
            // alive.
            WaitCursor inner;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw std::runtime_error("report failed");
    } catch (const std::runtime_error&) {
    }
    // Unwinding destroyed the outer WaitCursor, and that removed the override.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DeferredRelease, DeletesWhenControlReturnsToTheEventLoop)
{
    QPointer<QWidget> window;
    {
        DeferredPtr<QWidget> owned(new QWidget);
        window = owned.get();
    }
    EXPECT_FALSE(window.isNull()) << "still alive until the loop runs";
    // Delivers the DeferredDelete events without running a loop; the widget dies only then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
