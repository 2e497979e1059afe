#pragma once
// Key preview: the window's key handler sees every key typed in any of its
// controls before the control does, and may consume it.
//
// enterKeyConvention() is the Enter-key rule of the report and consult windows:
// in a grid the current column moves one to the right (from the last back to the
// first) and the grid keeps the key; in a memo the key reaches the memo; in any
// other control the key is consumed and the focus moves on as with Tab. A grid
// that wants Enter for itself (as a memo does) carries the dynamic property
// "lirvaEnterToControl" set to true.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace lirva::ui {

class KeyPreview : public QObject
{
    Q_OBJECT

public:
    // handler(focused control, key event) returns true to consume the key.
    using Handler = std::function<bool(QWidget* focused, QKeyEvent* event)>;

    // Watches the key presses of window's controls for as long as window lives.
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
};

// True when the key was Enter and has been consumed.
bool enterKeyConvention(QWidget* focused, QKeyEvent* event);

} // namespace lirva::ui
