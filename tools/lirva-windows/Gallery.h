#pragma once
// The library's windows by name, for lirva-windows: each entry opens one
// window modally on the library's open connection and returns once the user
// has closed it. A new window joins the gallery (and with it the tour under
// tests/tour) by one entry in Gallery.cpp.

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace lirva::tools {

struct GalleryWindow
{
    std::string name;  // the window's object name, as the library names its instance
    std::string title; // its title in Portuguese, which the tour looks for on the display
    std::string about; // one line for --list
    std::function<void()> open;
};

// Every window, in the order the tour visits them. The library must be
// loaded and attached (DBSync) before one is opened.
const std::vector<GalleryWindow>& galleryWindows();

// Installed on the application, calls `shown` with each top-level window as
// it shows (menus' popups and tooltips are not windows a person opens): the
// one place that tells the gallery's watchers (the program's report, the
// tests' checks) that a window came up.
class WindowShowWatcher : public QObject
{
public:
    explicit WindowShowWatcher(std::function<void(QWidget*)> shown, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_shown;
};

} // namespace lirva::tools
