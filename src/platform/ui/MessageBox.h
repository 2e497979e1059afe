#pragma once
// Message boxes with the standard icons and buttons. Titles and button texts
// follow the active language of the language dispatcher (the texts live in the
// catalogue of this library, context "lirva::ui::MessageBox").
//
// A process that must not block on a dialog (tests, the host's batch mode)
// installs an interceptor, which receives each box fully resolved (title,
// texts of the buttons in the active language) and answers with a button.

#include <QFlags>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace lirva::ui {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// In the order in which they appear left to right.
enum class MsgButton : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    OK = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)

struct MessageRequest
{
    MsgType type = MsgType::Information;
    QString title;
    QString text;
    QList<MsgButton> buttons; // left to right
    QStringList buttonTexts;  // same order, in the active language
    MsgButton defaultButton = MsgButton::None;
    MsgButton escapeButton = MsgButton::None;
};

using MessageInterceptor = std::function<MsgButton(const MessageRequest&)>;

// Title from the type ("Aviso", "Erro", ... in the active language); Custom
// takes the application's name.
MsgButton messageDlg(const QString& text, MsgType type, MsgButtons buttons,
                     QWidget* parent = nullptr);
// A box with a title of the caller's own (".:: Advertência ::.") and the icon of type.
MsgButton messageBox(const QString& text, const QString& title, MsgType type, MsgButtons buttons,
                     QWidget* parent = nullptr);

// Installs an interceptor and returns the previous one (empty: real dialogs).
MessageInterceptor setMessageInterceptor(MessageInterceptor interceptor);

// The texts in the active language.
QString messageTitle(MsgType type);
QString buttonText(MsgButton button);

// Builds the request a box would show, without showing it.
MessageRequest messageRequest(const QString& text, const QString& title, MsgType type,
                              MsgButtons buttons);

} // namespace lirva::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(lirva::ui::MsgButtons)
