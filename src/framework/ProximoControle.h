#pragma once
// Moves the focus to the next control in the window's tab order, as Tab
// does between controls. Unlike a Tab key sent to the control, a control
// with parts of its own (a date edit's day, month and year) is left as a
// whole. Returns false when no other control can take the focus.

class QWidget;

namespace lirva::framework {

bool focaProximoControle(QWidget* atual);

} // namespace lirva::framework
