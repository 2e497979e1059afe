/*
 * Resolves a message into a MessageRequest (title, ordered buttons with translated texts, and the
 * Enter and Esc answers). It then either hands the request to the installed interceptor or shows
 * it as a modal QMessageBox. messageDlg() only supplies the title from the type, and both entry
 * points go through messageRequest(), so an interceptor sees exactly what the dialog would show.
 * The interceptor lives in one process-wide slot.
 */
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace lirva::ui {

namespace {

// A function-local static, created on first use; while it holds an empty function, real dialogs
// are shown.
MessageInterceptor& interceptor()
{
    static MessageInterceptor current;
    return current;
}

// Fixes the left-to-right order of the buttons in a request, whatever order the flags were
// combined in.
constexpr MsgButton allButtons[] = {
    MsgButton::Yes,     MsgButton::No,       MsgButton::OK,     MsgButton::Cancel,
    MsgButton::Abort,   MsgButton::Retry,    MsgButton::Ignore, MsgButton::All,
    MsgButton::NoToAll, MsgButton::YesToAll, MsgButton::Help,
};

QString tr(const char* text)
{
    return QCoreApplication::translate("lirva::ui::MessageBox", text);
}

QMessageBox::ButtonRole roleOf(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
    case MsgButton::YesToAll:
    case MsgButton::All:
        return QMessageBox::YesRole;
    case MsgButton::No:
    case MsgButton::NoToAll:
        return QMessageBox::NoRole;
    case MsgButton::Cancel:
    case MsgButton::Abort:
        return QMessageBox::RejectRole;
    case MsgButton::Help:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

QMessageBox::Icon iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    case MsgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box opens centred over its window; over a hidden one (a window used for
// its services only) it would open at the screen's corner, so it goes over
// the window the user is looking at instead.
QWidget* donoVisivel(QWidget* parent)
{
    // Example: a hidden service window inside a visible frame yields the frame's top-level window.
    // With nothing visible up the chain, the active modal widget is used, then the active window,
    // and as a last resort the given parent, which may be null.
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (w->isVisible())
            return w->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow() ? QApplication::activeWindow() : parent;
}

MsgButton showDialog(const MessageRequest& request, QWidget* parent)
{
    QMessageBox box(iconOf(request.type), request.title, request.text, QMessageBox::NoButton,
                    donoVisivel(parent));
    // Maps each added push button back to the answer it stands for.
    QHash<QAbstractButton*, MsgButton> answers;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        QPushButton* button =
            box.addButton(request.buttonTexts.at(i), roleOf(request.buttons.at(i)));
        answers.insert(button, request.buttons.at(i));
        if (request.buttons.at(i) == request.defaultButton)
            box.setDefaultButton(button);
        if (request.buttons.at(i) == request.escapeButton)
            box.setEscapeButton(button);
    }
    box.exec();
    // When no mapped button was clicked (clickedButton() gives null), the escape answer is
    // returned, and that may be None.
    return answers.value(box.clickedButton(), request.escapeButton);
}

} // namespace

QString messageTitle(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return tr("Aviso");
    case MsgType::Error:
        return tr("Erro");
    case MsgType::Information:
        return tr("Informação");
    case MsgType::Confirmation:
        return tr("Confirmação");
    case MsgType::Custom:
        break;
    }
    return QCoreApplication::applicationName();
}

QString buttonText(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
        return tr("&Sim");
    case MsgButton::No:
        return tr("&Não");
    case MsgButton::OK:
        return tr("OK");
    case MsgButton::Cancel:
        return tr("Cancelar");
    case MsgButton::Abort:
        return tr("&Abortar");
    case MsgButton::Retry:
        return tr("&Repetir");
    case MsgButton::Ignore:
        return tr("&Ignorar");
    case MsgButton::All:
        return tr("&Todos");
    case MsgButton::NoToAll:
        return tr("N&ão para todos");
    case MsgButton::YesToAll:
        return tr("Sim para &todos");
    case MsgButton::Help:
        return tr("&Ajuda");
    case MsgButton::None:
        break;
    }
    return {};
}

MessageRequest messageRequest(const QString& text, const QString& title, MsgType type,
                              MsgButtons buttons)
{
    MessageRequest request;
    request.type = type;
    request.title = title;
    request.text = text;
    // No flags at all still give a box with one OK button.
    if (!buttons)
        buttons = MsgButton::OK;
    for (MsgButton button : allButtons) {
        if (buttons.testFlag(button)) {
            request.buttons.append(button);
            request.buttonTexts.append(buttonText(button));
        }
    }
    // Enter answers OK, else Yes, else Retry; Esc answers Cancel, else No, else OK
    // (else the only button there is).
    for (MsgButton candidate : {MsgButton::OK, MsgButton::Yes, MsgButton::Retry}) {
        if (buttons.testFlag(candidate)) {
            request.defaultButton = candidate;
            break;
        }
    }
    for (MsgButton candidate : {MsgButton::Cancel, MsgButton::No, MsgButton::OK}) {
        if (buttons.testFlag(candidate)) {
            request.escapeButton = candidate;
            break;
        }
    }
    // Example: Abort|Retry|Ignore gets Retry for Enter and no Esc answer, while Help alone gets no
    // default and Help for Esc.
    if (request.escapeButton == MsgButton::None && request.buttons.size() == 1)
        request.escapeButton = request.buttons.first();
    return request;
}

MsgButton messageBox(const QString& text, const QString& title, MsgType type, MsgButtons buttons,
                     QWidget* parent)
{
    const MessageRequest request = messageRequest(text, title, type, buttons);
    // With an interceptor installed no dialog is built, so parent is not used.
    if (interceptor())
        return interceptor()(request);
    return showDialog(request, parent);
}

MsgButton messageDlg(const QString& text, MsgType type, MsgButtons buttons, QWidget* parent)
{
    return messageBox(text, messageTitle(type), type, buttons, parent);
}

MessageInterceptor setMessageInterceptor(MessageInterceptor next)
{
    // Moves the current interceptor out before installing the next one, so a caller such as a test
    // can put the old one back afterwards.
    MessageInterceptor previous = std::move(interceptor());
    interceptor() = std::move(next);
    return previous;
}

} // namespace lirva::ui
