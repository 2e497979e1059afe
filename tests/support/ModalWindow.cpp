/*
 * Carries out inModal by polling from the application's event loop. A shared Pending record holds
 * the finder, the steps and the deadline, and each look schedules the next one from a timer until
 * a visible window turns up or the deadline passes. Once found, the steps run with their failures
 * and exceptions turned into test failures, and the window is then closed from a later turn of the
 * loop.
 */
#include "ModalWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace lirva::test {

namespace {

constexpr int kLookAgainMs = 10;

// A dialog is rejected so that its exec() call returns; any other window is closed. A null or
// hidden window is left alone.
void closeWindow(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

struct Pending
{
    WindowFinder find;
    std::function<void(QWidget*)> steps;
    QDeadlineTimer deadline;
    std::chrono::milliseconds wait;
};

// The shared pointer captured by each timer keeps Pending alive across the whole chain of looks,
// after inModal has already returned.
void lookFor(std::shared_ptr<Pending> pending)
{
    QTimer::singleShot(kLookAgainMs, qApp, [pending] {
        QWidget* found = pending->find();
        if (!found || !found->isVisible()) {
            if (!pending->deadline.hasExpired()) {
                lookFor(pending);
                return;
            }
            ADD_FAILURE() << "the window the steps were for did not come up within "
                          << pending->wait.count() << " ms";
            closeWindow(activeModal());
            return;
        }
        // The steps may close or delete the window; the guarded pointer then reads as null, and
        // the close below is skipped.
        QPointer<QWidget> window(found);
        try {
            pending->steps(found);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the steps in the window threw: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "the steps in the window threw";
        }
        // Closed from the loop, after whatever the steps started has run.
        if (window && window->isVisible())
            QTimer::singleShot(0, window, [window] { closeWindow(window); });
    });
}

} // namespace

QWidget* activeModal()
{
    return QApplication::activeModalWidget();
}

// The deadline starts counting here, so `wait` includes the time the test spends before the call
// that opens the window.
void inModal(WindowFinder find, std::function<void(QWidget*)> steps, std::chrono::milliseconds wait)
{
    auto pending = std::make_shared<Pending>();
    pending->find = std::move(find);
    pending->steps = std::move(steps);
    pending->deadline = QDeadlineTimer(wait);
    pending->wait = wait;
    lookFor(std::move(pending));
}

void inModal(std::function<void(QWidget*)> steps, std::chrono::milliseconds wait)
{
    inModal(&activeModal, std::move(steps), wait);
}

} // namespace lirva::test
