/*
 * Exercises guard and connectGuarded, which never let an exception escape. A silent abort is
 * dropped, other exceptions go to the installed exception handler, and with no handler, or a
 * handler that throws, they become an error message box. The fixture installs a recording handler
 * and an interceptor that answers OK, and it restores the previous ones after each test.
 */
#include "platform/ui/Guard.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace lirva::ui;

namespace {

// Records what reaches the exception handler and what message boxes would show.
class GuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // setExceptionHandler returns the handler it replaces; TearDown puts that handler back.
        previousHandler = setExceptionHandler(
            [this](std::exception_ptr e) { handled.push_back(exceptionText(e).toStdString()); });
        // Answers OK at once, so no real dialog opens during a test.
        previousInterceptor = setMessageInterceptor([this](const MessageRequest& r) {
            boxes.push_back(r);
            return MsgButton::OK;
        });
    }
    void TearDown() override
    {
        setExceptionHandler(previousHandler);
        setMessageInterceptor(previousInterceptor);
    }

    std::vector<std::string> handled;
    std::vector<MessageRequest> boxes;
    ExceptionHandler previousHandler;
    MessageInterceptor previousInterceptor;
};

class Receiver : public QObject
{
public:
    int clicks = 0;
    QString lastText;
    void B_SairClick() { ++clicks; }
    void textChanged(const QString& text) { lastText = text; }
    void failing() { throw std::runtime_error("ORA-01476: divisor is equal to zero"); }
};

} // namespace

TEST_F(GuardTest, SendsAnEscapingExceptionToTheHandlerAndDropsTheSilentAbort)
{
    // guard returns true only when the callable finished without throwing.
    EXPECT_TRUE(guard([] {}));
    EXPECT_FALSE(guard([] { throw std::runtime_error("falhou"); }));
    // A silent abort counts as a failure but never reaches the handler, so four calls give two
    // entries.
    EXPECT_FALSE(guard([] { abortSilently(); }));
    EXPECT_FALSE(guard([] { throw 42; }));
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], "falhou");
    // The int 42 is not a std::exception, so it gets the generic text.
    EXPECT_EQ(handled[1], "Erro desconhecido");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GuardTest, WithoutAHandlerAnErrorBoxShowsTheText)
{
    // An empty handler means no handler, so the error box is the fallback.
    setExceptionHandler({});
    guard([] { throw std::runtime_error("Registro não encontrado"); });
    // The silent abort shows nothing here either, so only one box is recorded.
    guard([] { abortSilently(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, MsgType::Error);
    EXPECT_EQ(boxes[0].text, "Registro não encontrado");
    EXPECT_EQ(boxes[0].buttons, QList<MsgButton>{MsgButton::OK});
}

TEST_F(GuardTest, AHandlerThatFailsFallsBackToTheErrorBox)
{
    // The handler's own exception is swallowed, and the box shows the original text, not "handler
    // broke".
    setExceptionHandler([](std::exception_ptr) { throw std::logic_error("handler broke"); });
    guard([] { throw std::runtime_error("original"); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "original");
}

TEST_F(GuardTest, ConnectGuardedRunsSlotsWithTheArgumentsTheyTake)
{
    QPushButton button;
    QLineEdit edit;
    Receiver receiver;
    // clicked(bool) into a slot without arguments, as Qt's own connect allows.
    connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::B_SairClick);
    // textChanged passes its QString on to the slot.
    connectGuarded(&edit, &QLineEdit::textChanged, &receiver, &Receiver::textChanged);
    int lambdaCalls = 0;
    connectGuarded(&button, &QPushButton::clicked, &receiver, [&] { ++lambdaCalls; });
    button.click();
    edit.setText("12,50");
    EXPECT_EQ(receiver.clicks, 1);
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(receiver.lastText, "12,50");
}

TEST_F(GuardTest, ConnectGuardedKeepsExceptionsOutOfTheSignalEmission)
{
    QPushButton button;
    Receiver receiver;
    connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::failing);
    // One click runs both connections; the first one's failure is handled within its own
    // connection, and the silent abort adds nothing, so there is one entry.
    connectGuarded(&button, &QPushButton::clicked, &receiver, [] { abortSilently(); });
    EXPECT_NO_THROW(button.click());
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], "ORA-01476: divisor is equal to zero");
}
