// Creates the application object in a process without a QApplication and
// reports what it found; exit code 0 when everything held.
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

int main()
{
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::printf("FAILED: %s\n", what);
            ++failures;
        }
    };
    {
        lirva::ui::Application app;
        check(app.ownsQApplication(), "created its own QApplication");
        check(QApplication::instance() == app.qApplication(), "the instance is the created one");
        std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
        QWidget window;
        window.show();

        // An exception thrown by an unguarded handler is caught by the created
        // application's dispatch and reaches the exception handler.
        int handled = 0;
        lirva::ui::setExceptionHandler([&](std::exception_ptr) { ++handled; });
        QTimer::singleShot(0, [] { throw std::runtime_error("unguarded"); });
        QTimer::singleShot(10, [] { QCoreApplication::quit(); });
        QApplication::exec();
        check(handled == 1, "an unguarded exception went to the handler");
        lirva::ui::setExceptionHandler({});
    }
    check(QCoreApplication::instance() == nullptr,
          "the created QApplication is deleted at release");
    // And the object can be made again (the library loaded a second time).
    {
        lirva::ui::Application again;
        check(again.ownsQApplication(), "created again");
    }
    check(QCoreApplication::instance() == nullptr, "deleted again");
    return failures;
}
