#pragma once
// The plug-in's lifetime: the load sequence that creates the global objects,
// the three entry points the host calls, and their release. EntryPoints.cpp
// exports them with C linkage; tests call them here directly.

#include "platform/db/EngineSession.h"
#include "platform/db/Variant.h"

#include <functional>
#include <vector>

class QWidget;

namespace lirva::library {

// Creates the application object (adopting the host's QApplication when it
// has one), then the lookup dialogs, the error dialog and the data module, in
// that order. Does nothing when the library is already loaded.
void load();
bool loaded();

// Adopts the host's connection, takes over its session rows as the
// connection's parameter list and the language from "LANGUAGE", and installs
// the error dialog as the application's exception handler.
void DBSync(db::Handle handle);

// Opens a new income statement window. Modal: only when the server's clock
// and the local one differ by three hours or less; returns once the window is
// closed and destroyed. Modeless: shown at once, no clock check.
void Ex_F_RDemonstrativoResultadoExercicio(bool modal);

// Destroys the global objects in their order of creation, the modeless
// windows still open, and the application object. A second call finds
// nothing left to destroy.
void LibExit();

// The two clocks the modal opening compares (days, time of day as the fraction).
struct Clocks
{
    std::function<db::DateTime()> server; // the server's SYSDATE
    std::function<db::DateTime()> local;  // this computer's local time
};
Clocks defaultClocks();
// Replaces the clocks (tests); an empty function keeps that clock's default.
void setClocks(Clocks clocks);

// True when the clocks are at most three hours (0.125 day) apart; the
// comparisons are strict, on the values as read.
bool clocksAgree(db::DateTime server, db::DateTime local);

// The text of the warning shown instead of the window.
inline constexpr const char* kClockWarning =
    "Data/hora do servidor é muito diferente do computador local.";

// Modeless income statement windows still open.
std::vector<QWidget*> openWindows();

} // namespace lirva::library
