#pragma once
// Acting in a modal window from a test. The call that opens a modal window
// returns only once the window closes, so the test's steps run inside the
// window's own message loop, from a timer. There a failed ASSERT returns
// from the steps only, and an exception ends nowhere: left alone, the window
// stays open and the test hangs until ctest gives up on it. inModal runs the
// steps and then closes the window whatever became of them, so the failure
// is reported at once.

#include <chrono>
#include <functional>

class QWidget;

namespace lirva::test {

// The window the steps are for: called until it gives a visible window.
using WindowFinder = std::function<QWidget*()>;

// The application's active modal window (a dialog, a message box, a modal
// preview), or null.
QWidget* activeModal();

// Once `find` gives a visible window (looking again every few milliseconds,
// for `wait` at the most), runs `steps` on it; then rejects (a dialog) or
// closes it when it is still open. A window that does not come up within
// `wait` fails the test, and whatever modal window is up then is closed, so
// the call that opened it returns. An exception out of the steps fails the
// test with its text. Call it before the call that opens the window.
void inModal(WindowFinder find, std::function<void(QWidget*)> steps,
             std::chrono::milliseconds wait = std::chrono::seconds(10));

// The same for the application's active modal window.
void inModal(std::function<void(QWidget*)> steps,
             std::chrono::milliseconds wait = std::chrono::seconds(10));

} // namespace lirva::test
