#include "platform/ui/Application.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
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
        EXPECT_THROW(Application second, std::logic_error);
    }
    EXPECT_EQ(Application::instance(), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), host);
}

TEST(Application, CreatesAnOffscreenApplicationWithoutADisplayAndDeletesIt)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(LIRVA_UI_APP_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << out.toStdString();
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
            WaitCursor inner;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw std::runtime_error("report failed");
    } catch (const std::runtime_error&) {
    }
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
