#include "platform/ui/KeyPreview.h"

#include "platform/ui/Guard.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace lirva::ui {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    // Keys go to the focused widget directly, so the filter sits on the
    // application and keeps only those meant for this window's controls.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // A key the control ignores travels up to its parents; the window sees it
    // once, when it reaches the focused control.
    QWidget* focused = QApplication::focusWidget();
    if (focused ? target != focused : target != m_window)
        return false;
    if (target != m_window && !m_window->isAncestorOf(target))
        return false;
    // A nested window (a dialog owned by this one) has its own handling.
    if (target->window() != m_window)
        return false;
    bool consumed = false;
    guard([&] { consumed = m_handler(target, static_cast<QKeyEvent*>(event)); });
    return consumed;
}

bool enterKeyConvention(QWidget* focused, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (!focused)
        return false;
    if (qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused))
        return false;
    // The viewport of a view receives no keys, the view does.
    if (auto* view = qobject_cast<QAbstractItemView*>(focused)) {
        if (view->property("lirvaEnterToControl").toBool())
            return false;
        QAbstractItemModel* model = view->model();
        const QModelIndex current = view->currentIndex();
        if (model && model->columnCount(current.parent()) > 0) {
            const int columns = model->columnCount(current.parent());
            const int row = current.isValid() ? current.row() : 0;
            const int column = current.isValid() ? (current.column() + 1) % columns : 0;
            if (row < model->rowCount(current.parent()))
                view->setCurrentIndex(model->index(row, column, current.parent()));
        }
        return false;
    }
    // As with Tab: the focused control passes the focus on in tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &tab);
    return true;
}

} // namespace lirva::ui
