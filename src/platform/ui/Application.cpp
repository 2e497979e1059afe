#include "platform/ui/Application.h"

#include "platform/ui/Guard.h"
#include "platform/ui/RuntimeDir.h"

#include <QApplication>

#include <cstdlib>
#include <stdexcept>

namespace lirva::ui {

namespace {

Application* current = nullptr;

// A created application routes whatever escapes an event handler that was not
// guarded to the exception handler, instead of letting it cross Qt's dispatch.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool result = false;
        guard([&] { result = QApplication::notify(receiver, event); });
        return result;
    }
};

// QApplication keeps references to argc and argv for its whole life.
int appArgc = 0;
char arg0[] = "lirva";
char arg1[] = "-platform";
char arg2[32] = {};
char* appArgv[] = {arg0, arg1, arg2, nullptr};

} // namespace

QByteArray Application::platformForNewApplication()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return {};
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return {};
    return "offscreen";
}

Application::Application()
{
    if (current)
        throw std::logic_error("the application object already exists");
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        m_app = qobject_cast<QApplication*>(existing);
        if (!m_app)
            throw std::runtime_error("the host runs an application without windows");
    } else {
        const QByteArray platform = platformForNewApplication();
        if (platform.isEmpty()) {
            appArgc = 1;
        } else {
            qstrncpy(arg2, platform.constData(), sizeof arg2);
            appArgc = 3;
        }
        appArgv[1] = arg1;
        appArgv[2] = arg2;
        ensureRuntimeDir();
        m_app = new GuardedApplication(appArgc, appArgv);
        m_owned = true;
    }
    current = this;
}

Application::~Application()
{
    if (m_owned)
        delete m_app;
    current = nullptr;
}

Application* Application::instance()
{
    return current;
}

} // namespace lirva::ui
