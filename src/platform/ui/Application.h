#pragma once
// The library's application object. A plug-in runs inside a host that usually
// has its own QApplication: then that one is adopted and never deleted. Without
// one (a host without widgets, a tool, a test) the object creates a QApplication
// on the platform Qt picks, or "offscreen" when there is no display, and
// deletes it when the object is released.
//
// The created application catches exceptions that reach its event dispatch
// and hands them to the exception handler, a second line behind guard().

#include <QtGlobal>

class QApplication;

namespace lirva::ui {

class Application
{
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The object alive in this process, or nullptr.
    static Application* instance();

    QApplication* qApplication() const { return m_app; }
    // True when this object created the QApplication (and so deletes it).
    bool ownsQApplication() const { return m_owned; }

    // The platform a created application uses: the one set in QT_QPA_PLATFORM,
    // else Qt's default when a display is there, else "offscreen". Empty means
    // "let Qt choose".
    static QByteArray platformForNewApplication();

private:
    QApplication* m_app = nullptr;
    bool m_owned = false;
};

} // namespace lirva::ui
