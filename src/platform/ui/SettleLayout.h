#pragma once
// A window's layout fixes the window's minimum size when it is first
// activated, which Qt does only after the window has been handed to the
// platform; the size hints then have to be changed on a live window, which
// not every platform supports (offscreen warns). Activated before the first
// show instead, the window reaches the platform with its hints already set.

#include <QLayout>
#include <QWidget>

namespace lirva::ui {

// Call from setVisible(true) of a top-level window, before the base class's.
inline void settleLayout(QWidget* window)
{
    if (window->testAttribute(Qt::WA_WState_Created))
        return;
    if (QLayout* own = window->layout())
        own->activate();
}

} // namespace lirva::ui
