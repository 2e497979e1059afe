#pragma once
// Closes the next modal window once it is up (a modal run's own loop polls
// the timer), after handing it to `inspect`. Stops when destroyed.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lirva::test {

class ModalCloser
{
public:
    explicit ModalCloser(std::function<void(QWidget*)> inspect = {}) : m_inspect(std::move(inspect))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible())
                return;
            ++m_closed;
            if (m_inspect)
                m_inspect(window);
            window->close();
        });
        m_timer.start(10);
    }
    int closed() const { return m_closed; }

private:
    std::function<void(QWidget*)> m_inspect;
    QTimer m_timer;
    int m_closed = 0;
};

} // namespace lirva::test
