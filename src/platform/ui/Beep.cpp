/*
 * Counts every beep, and sounds the system beep only when a widget application is running.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace lirva::ui {

namespace {
int beeps = 0;
}

void beep()
{
    ++beeps;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

int beepCount()
{
    return beeps;
}

} // namespace lirva::ui
