// The date box as a person uses it: digits typed with and without slashes,
// Backspace, Delete and clearing, leaving with Tab, the refusal of impossible
// and incomplete dates, and the calendar drop-down.

#include "framework/DateEdit.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using lirva::framework::TDateEdit;
namespace ui = lirva::ui;

namespace {

// A window with the box and a second control to leave it for; the messages
// the box shows are kept instead of shown.
struct Form
{
    QWidget window;
    TDateEdit* edit = new TDateEdit;
    QLineEdit* other = new QLineEdit;
    QStringList messages;
    ui::MessageInterceptor previous;

    Form()
    {
        edit->setObjectName(QStringLiteral("Edt_Data"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        previous = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::MsgButton::OK;
        });
    }
    ~Form() { ui::setMessageInterceptor(previous); }

    // Clicks into the box and types; the keys are the ones a person presses.
    void type(const QString& keys)
    {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, 5));
        QTest::keyClicks(edit, keys);
    }
};

TEST(DateEdit, TypedDates)
{
    const struct
    {
        const char* keys;
        QDate date; // null: refused when left
        const char* shown;
    } cases[] = {
        {"01/01/2024", QDate(2024, 1, 1), "01/01/2024"},
        {"01012024", QDate(2024, 1, 1), "01/01/2024"}, // the mask places the slashes
        {"29/02/2024", QDate(2024, 2, 29), "29/02/2024"},
        {"31122023", QDate(2023, 12, 31), "31/12/2023"},
        // One digit closed by its slash is that day or month.
        {"1/1/2024", QDate(2024, 1, 1), "01/01/2024"},
        {"5/11/2024", QDate(2024, 11, 5), "05/11/2024"},
        // Refused: no such day, and years of two digits (the century is not guessed).
        {"31/02/2024", QDate(), "31/02/2024"},
        {"29022023", QDate(), "29/02/2023"},
        {"00/01/2024", QDate(), "00/01/2024"},
        {"1/1/24", QDate(), "1_/1_/24__"},
        {"0101", QDate(), "01/01/____"},
        // Letters do not reach the box.
        {"ab01x01y2024", QDate(2024, 1, 1), "01/01/2024"},
    };
    for (const auto& c : cases) {
        Form f;
        f.type(QString::fromLatin1(c.keys));
        QTest::keyClick(f.edit, Qt::Key_Tab);
        if (c.date.isValid()) {
            EXPECT_EQ(f.edit->date(), c.date) << c.keys;
            EXPECT_EQ(f.edit->text(), c.shown) << c.keys;
            EXPECT_TRUE(f.messages.isEmpty()) << c.keys;
            EXPECT_TRUE(f.other->hasFocus()) << c.keys;
        } else {
            EXPECT_FALSE(f.edit->date().isValid()) << c.keys;
            EXPECT_EQ(f.edit->displayText(), c.shown) << c.keys;
            EXPECT_EQ(f.messages.size(), 1) << c.keys;
            EXPECT_TRUE(f.edit->hasFocus()) << c.keys << ": the box keeps the focus";
        }
    }
}

TEST(DateEdit, RefusalMessagesSayWhatIsWrong)
{
    Form f;
    f.type(QStringLiteral("31022024"));
    QTest::keyClick(f.edit, Qt::Key_Tab);
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.messages[0], QStringLiteral("'31/02/2024' não é uma data válida."));
    // Each attempt to leave is refused again, also by a click elsewhere.
    QTest::mouseClick(f.other, Qt::LeftButton);
    EXPECT_EQ(f.messages.size(), 2);
    EXPECT_TRUE(f.edit->hasFocus());

    // Corrected where it stands: the day's digits again.
    QTest::keyClick(f.edit, Qt::Key_Home);
    QTest::keyClicks(f.edit, QStringLiteral("28"));
    QTest::keyClick(f.edit, Qt::Key_Tab);
    EXPECT_EQ(f.edit->date(), QDate(2024, 2, 28));
    EXPECT_TRUE(f.other->hasFocus());
    EXPECT_EQ(f.messages.size(), 2);

    Form g;
    g.type(QStringLiteral("1/1/24"));
    QTest::keyClick(g.edit, Qt::Key_Tab);
    ASSERT_EQ(g.messages.size(), 1);
    EXPECT_TRUE(g.messages[0].contains(QStringLiteral("incompleta")))
        << g.messages[0].toStdString();
}

TEST(DateEdit, BackspaceDeleteAndClearing)
{
    Form f;
    f.type(QStringLiteral("01012024"));
    // Backspace blanks the last digit; a new one takes its place.
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    EXPECT_EQ(f.edit->displayText(), "01/01/202_");
    EXPECT_FALSE(f.edit->date().isValid());
    QTest::keyClicks(f.edit, QStringLiteral("5"));
    EXPECT_EQ(f.edit->date(), QDate(2025, 1, 1));

    // Delete blanks the digit under the cursor.
    QTest::keyClick(f.edit, Qt::Key_Home);
    QTest::keyClick(f.edit, Qt::Key_Delete);
    EXPECT_EQ(f.edit->displayText(), "_1/01/2025");
    QTest::keyClicks(f.edit, QStringLiteral("2"));
    EXPECT_EQ(f.edit->date(), QDate(2025, 1, 21));

    // Select all and delete: empty, and leaving an empty box is allowed.
    QSignalSpy changed(f.edit, &TDateEdit::dateChanged);
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Delete);
    EXPECT_TRUE(f.edit->isEmpty());
    EXPECT_TRUE(f.edit->date().isNull());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.first().first().toDate().isNull());
    QTest::keyClick(f.edit, Qt::Key_Tab);
    EXPECT_TRUE(f.other->hasFocus());
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_TRUE(f.edit->dateText().isEmpty());

    // Backspace over every digit empties it too.
    f.type(QStringLiteral("0203"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.edit, Qt::Key_Backspace);
    EXPECT_TRUE(f.edit->isEmpty());
}

TEST(DateEdit, EmptyAtStartAndTypingOverADate)
{
    Form f;
    EXPECT_TRUE(f.edit->isEmpty());
    EXPECT_TRUE(f.edit->date().isNull());
    QTest::keyClick(f.edit, Qt::Key_Tab);
    EXPECT_TRUE(f.edit->text().isEmpty()); // no mask while the box is not in use

    f.edit->setDate(QDate(2023, 6, 30));
    // Tab into the box and type: the new date replaces the old one.
    f.other->setFocus();
    QTest::keyClick(f.other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(f.edit->hasFocus());
    QTest::keyClicks(f.edit, QStringLiteral("15032024"));
    EXPECT_EQ(f.edit->date(), QDate(2024, 3, 15));
}

TEST(DateEdit, CalendarOpensOnTheTypedDateOrTodayInTheUsersLanguage)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    {
        Form f;
        // Empty: today.
        QTest::mouseClick(f.edit, Qt::LeftButton);
        QTest::keyClick(f.edit, Qt::Key_F4);
        QCalendarWidget* calendar = f.edit->calendario();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
        EXPECT_EQ(calendar->locale().language(), QLocale::Spanish);
        QTest::keyClick(calendar, Qt::Key_Escape);
        EXPECT_EQ(f.edit->calendario(), nullptr);
        EXPECT_TRUE(f.edit->isEmpty());

        // A typed date: that date; picking another one with the keyboard puts it in the box.
        QTest::keyClicks(f.edit, QStringLiteral("10052024"));
        QToolButton* button = nullptr;
        for (QObject* o : f.edit->acaoCalendario()->associatedObjects())
            if (auto* b = qobject_cast<QToolButton*>(o))
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        calendar = f.edit->calendario();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 10));
        EXPECT_EQ(calendar->monthShown(), 5);
        QWidget* grid = calendar->focusWidget();
        ASSERT_NE(grid, nullptr);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(f.edit->date(), QDate(2024, 5, 11));
        EXPECT_TRUE(f.edit->hasFocus());
        EXPECT_TRUE(f.messages.isEmpty());
    }
    QLocale::setDefault(saved);
}

} // namespace
