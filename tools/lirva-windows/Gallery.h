#pragma once
// The library's windows by name, for lirva-windows: each entry opens one
// window modally on the library's open connection and returns once the user
// has closed it. A new window joins the gallery (and with it the tour under
// tests/tour) by one entry in Gallery.cpp.

#include <functional>
#include <string>
#include <vector>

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

} // namespace lirva::tools
