#pragma once
// The default beep of refused input. Every beep is also counted, so that tests
// can see a refusal that makes no other visible change.

namespace lirva::ui {

void beep();
int beepCount();

} // namespace lirva::ui
