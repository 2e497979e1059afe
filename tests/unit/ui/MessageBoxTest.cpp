/*
 * Checks the message box helpers: the titles and button texts in each language, and how
 * messageRequest orders the buttons and picks the Enter and Esc answers. Further tests cover the
 * interceptor that answers for the user, a real modal box, and a box whose parent is a hidden
 * window. The tests that open a real box rely on a repeating QTimer that fires inside the dialog's
 * modal loop and presses Esc.
 */
#include "platform/ui/MessageBox.h"
#include "platform/ui/LangDispatcher.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lirva::ui;

namespace {

// One row of the text table: name labels a failure, and text fetches the current translation at
// call time.
struct TextRow
{
    const char* name;
    // A plain function pointer; the captureless lambdas of the table convert to it.
    QString (*text)();
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// The titles and buttons of the standard boxes in the three languages; the
// Portuguese column is the design language, as every other text of the library.
const TextRow rows[] = {
    {"Warning", [] { return messageTitle(MsgType::Warning); }, "Aviso", "Advertencia", "Warning"},
    {"Error", [] { return messageTitle(MsgType::Error); }, "Erro", "Error", "Error"},
    {"Information", [] { return messageTitle(MsgType::Information); }, "Informação", "Información",
     "Information"},
    {"Confirm", [] { return messageTitle(MsgType::Confirmation); }, "Confirmação", "Confirmar",
     "Confirm"},
    {"Yes", [] { return buttonText(MsgButton::Yes); }, "&Sim", "&Sí", "&Yes"},
    {"No", [] { return buttonText(MsgButton::No); }, "&Não", "&No", "&No"},
    {"OK", [] { return buttonText(MsgButton::OK); }, "OK", "OK", "OK"},
    {"Cancel", [] { return buttonText(MsgButton::Cancel); }, "Cancelar", "Cancelar", "Cancel"},
    {"Abort", [] { return buttonText(MsgButton::Abort); }, "&Abortar", "&Abortar", "&Abort"},
    {"Retry", [] { return buttonText(MsgButton::Retry); }, "&Repetir", "&Reintente", "&Retry"},
    {"Ignore", [] { return buttonText(MsgButton::Ignore); }, "&Ignorar", "&Pasar por alto",
     "&Ignore"},
    {"All", [] { return buttonText(MsgButton::All); }, "&Todos", "&Todo", "&All"},
    {"NoToAll", [] { return buttonText(MsgButton::NoToAll); }, "N&ão para todos", "N&o a todo",
     "N&o to All"},
    {"YesToAll", [] { return buttonText(MsgButton::YesToAll); }, "Sim para &todos", "Sí &a todo",
     "Yes to &All"},
    {"Help", [] { return buttonText(MsgButton::Help); }, "&Ajuda", "&Ayudar", "&Help"},
};

} // namespace

TEST(MessageBox, TitlesAndButtonsFollowTheActiveLanguage)
{
    LangDispatcher dispatcher;
    for (const TextRow& row : rows) {
        // The language is switched before each call, because the text functions translate when
        // called.
        dispatcher.setActiveLanguage(LangDispatcher::Portuguese);
        EXPECT_EQ(row.text(), QString::fromUtf8(row.portuguese)) << row.name;
        dispatcher.setActiveLanguage(LangDispatcher::Spanish);
        EXPECT_EQ(row.text(), QString::fromUtf8(row.spanish)) << row.name;
        dispatcher.setActiveLanguage(LangDispatcher::English);
        EXPECT_EQ(row.text(), QString::fromUtf8(row.english)) << row.name;
    }
    // Leaves Portuguese active before the dispatcher goes.
    dispatcher.setActiveLanguage(LangDispatcher::Portuguese);
}

TEST(MessageBox, ButtonsInOrderWithEnterAndEscAnswers)
{
    struct Case
    {
        const char* name;
        MsgButtons buttons;
        QList<MsgButton> order;
        MsgButton enter;
        MsgButton esc;
    };
    // Buttons are given as flags; the result lists them in a fixed order, so No|Yes gives Yes then
    // No. Enter answers Yes or Retry, and Esc answers No or Cancel. Abort/Retry/Ignore has no Esc
    // answer, and Help alone has no Enter answer.
    const Case cases[] = {
        {"ok only", MsgButton::OK, {MsgButton::OK}, MsgButton::OK, MsgButton::OK},
        {"none given means OK", {}, {MsgButton::OK}, MsgButton::OK, MsgButton::OK},
        {"yes no",
         MsgButton::No | MsgButton::Yes,
         {MsgButton::Yes, MsgButton::No},
         MsgButton::Yes,
         MsgButton::No},
        {"yes no cancel",
         MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
         {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
         MsgButton::Yes,
         MsgButton::Cancel},
        {"abort retry ignore",
         MsgButton::Abort | MsgButton::Retry | MsgButton::Ignore,
         {MsgButton::Abort, MsgButton::Retry, MsgButton::Ignore},
         MsgButton::Retry,
         MsgButton::None},
        {"help alone", MsgButton::Help, {MsgButton::Help}, MsgButton::None, MsgButton::Help},
    };
    for (const Case& c : cases) {
        const MessageRequest r = messageRequest("texto", "título", MsgType::Warning, c.buttons);
        EXPECT_EQ(r.buttons, c.order) << c.name;
        // One caption per listed button.
        EXPECT_EQ(r.buttonTexts.size(), r.buttons.size()) << c.name;
        EXPECT_EQ(r.defaultButton, c.enter) << c.name;
        EXPECT_EQ(r.escapeButton, c.esc) << c.name;
    }
}

TEST(MessageBox, TheInterceptorReceivesTheBoxAndAnswersForTheUser)
{
    MessageRequest seen;
    // The previous interceptor is kept and restored at the end.
    auto previous = setMessageInterceptor([&](const MessageRequest& r) {
        seen = r;
        return MsgButton::No;
    });
    // messageBox returns the interceptor's answer as if the user had pressed it.
    EXPECT_EQ(messageBox("Deseja continuar?", ".:: Advertência ::.", MsgType::Confirmation,
                         MsgButton::Yes | MsgButton::No),
              MsgButton::No);
    EXPECT_EQ(seen.title, ".:: Advertência ::.");
    EXPECT_EQ(seen.text, "Deseja continuar?");
    EXPECT_EQ(seen.type, MsgType::Confirmation);
    messageDlg("Data/hora do servidor é muito diferente do computador local.", MsgType::Warning,
               MsgButton::OK);
    // messageDlg takes no title, so the request carries the type's standard title, "Aviso" for a
    // warning in the default Portuguese.
    EXPECT_EQ(seen.title, "Aviso");
    setMessageInterceptor(previous);
}

TEST(MessageBox, ARealDialogAnswersWithTheButtonPressed)
{
    // With no interceptor a real box opens; Esc on a Yes/No box answers No.
    QTimer closer;
    // messageDlg blocks in the box's modal loop; this timer fires inside it, and without it the
    // test would never return.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // Repeats every 20 ms until a modal widget appears.
    closer.start(20);
    EXPECT_EQ(messageDlg("Confirma?", MsgType::Confirmation, MsgButton::Yes | MsgButton::No),
              MsgButton::No);
}

TEST(MessageBox, OverAHiddenWindowTheBoxOpensOverTheWindowInView)
{
    // A window used for its services only (never shown) asks; the box must
    // open centred over the window the user sees, not at the screen's corner.
    QWidget visivel;
    visivel.setGeometry(300, 200, 600, 400);
    visivel.show();
    QApplication::setActiveWindow(&visivel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&visivel));
    // A separate top-level window, parented to visivel but never shown.
    QWidget oculta(&visivel, Qt::Window);
    QWidget* dono = nullptr;
    QPoint centroDaCaixa;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            dono = box->parentWidget();
            centroDaCaixa = box->frameGeometry().center();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    closer.start(20);
    // The hidden window is given as the parent.
    messageDlg("Concluído", MsgType::Information, MsgButton::OK, &oculta);
    // The box was moved under the visible window.
    EXPECT_EQ(dono, &visivel);
    // Allows 40 pixels of Manhattan distance for frame and rounding.
    EXPECT_LE((centroDaCaixa - visivel.frameGeometry().center()).manhattanLength(), 40);
}
