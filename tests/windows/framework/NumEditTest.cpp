/*
 * Exercises TNumEdit, the numeric box, through a real window: QTest key and mouse events go in,
 * and the tests check text, caret, selection, signals, painted pixels and the change in
 * lirva::ui::beepCount. Separators overwrites the shared formatSettings for its own lifetime and
 * puts the earlier copy back when destroyed, so the separators in force depend on which Separators
 * object is alive when the box is used. Form supplies a second control, so focus can leave the box
 * and the exit and range checks run. typeKeys turns one string into a sequence of key clicks,
 * which lets each table case hold its keys as plain text.
 */
#include "framework/NumEdit.h"

#include "platform/db/FormatSettings.h"
#include "platform/ui/Beep.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using lirva::framework::TNumEdit;

namespace {

// Brazilian settings unless a test says otherwise.
struct Separators
{
    // The whole settings object is copied before the two separators are changed, so the destructor
    // restores every field and not only these two.
    Separators(char decimal, char thousands)
    {
        // formatSettings() is bound by reference, so these assignments change the shared settings
        // that every box reads.
        auto& s = lirva::db::formatSettings();
        saved = s;
        s.decimalSeparator = decimal;
        s.thousandSeparator = thousands;
    }
    ~Separators() { lirva::db::formatSettings() = saved; }
    lirva::db::FormatSettings saved;
};

// A window with the box and a second control to move the focus to.
struct Form
{
    QWidget window;
    // The box starts without a parent; addWidget in the constructor reparents it to window, which
    // then owns and deletes it, and the same holds for other.
    TNumEdit* edit = new TNumEdit;
    QLineEdit* other = new QLineEdit;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        // Focus and key events need an active window. EXPECT rather than ASSERT reports a failure
        // here but still lets the test body run.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Ctrl+letter keys written as their control codes in the key strings below.
void typeKeys(QWidget* w, const QString& keys)
{
    // Each character becomes one click. Code 8 is the "\b" used in the tables for Backspace; 3,
    // 22, 24 and 26 are the ASCII control codes of C, V, X and Z.
    for (QChar c : keys) {
        switch (c.unicode()) {
        case 8:
            QTest::keyClick(w, Qt::Key_Backspace);
            break;
        case 3:
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
            break;
        case 22:
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            break;
        case 24:
            QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
            break;
        case 26:
            QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
            break;
        default:
            // Any other character is sent as its own key, so only single-byte characters can be
            // typed this way.
            QTest::keyClick(w, char(c.unicode()));
            break;
        }
    }
}

} // namespace

// One Form serves every case. Each case sets decimals, focus, text and then caret or selection
// again, so a case starts from those values and not from what the previous case left.
TEST(TNumEdit, KeyFilter)
{
    Separators brazil(',', '.');
    struct Case
    {
        const char* name;
        int decimals;
        const char* text;
        int selStart;
        int selLength; // 0: caret at selStart
        const char* keys;
        const char* expectText;
        int expectCaret;
        int expectBeeps;
    };
    const Case cases[] = {
        {"digit goes in at the caret", 2, "12", 1, 0, "3", "132", 2, 0},
        {"full stop becomes the decimal separator", 2, "12", 2, 0, ".", "12,", 3, 0},
        {"separator refused without decimals", 0, "12", 2, 0, ",", "12", 2, 1},
        {"letter refused", 2, "12", 2, 0, "a", "12", 2, 1},
        {"space refused", 2, "12", 2, 0, " ", "12", 2, 1},
        {"Ctrl+Z is not an allowed character", 2, "12", 2, 0, "\x1a", "12", 2, 1},
        // The decimal part is full: the last decimal makes way for the new one.
        {"full decimals, caret after the comma", 2, "12,34", 3, 0, "5", "12,53", 4, 0},
        {"full decimals, caret at the end", 2, "12,34", 5, 0, "5", "12,34", 5, 1},
        {"backspace at the end of full decimals", 2, "12,34", 5, 0, "\b", "12,3", 4, 0},
        // The last character goes first, then Backspace deletes the 3.
        {"backspace inside full decimals", 2, "12,34", 4, 0, "\b", "12,", 3, 0},
        {"digits before the comma are not limited", 2, "12,34", 1, 0, "9", "192,34", 2, 0},
        {"typing with a selection in the decimals replaces it", 2, "12,34", 3, 2, "7", "12,7", 4,
         0},
        // 12345 is cut to 1234 so that at most two digits follow the comma.
        {"comma cuts the text to the decimals", 2, "12345", 2, 0, ",", "12,34", 3, 0},
        {"comma near the end cuts nothing", 2, "123", 2, 0, ",", "12,3", 3, 0},
        {"comma jumps behind an existing comma", 2, "12,50", 1, 0, ",", "12,50", 3, 0},
        {"full stop jumps too", 2, "12,50", 5, 0, ".", "12,50", 3, 0},
        {"comma over the whole text replaces it", 2, "12,50", 0, 5, ",", ",", 1, 0},
        {"minus makes a positive value negative", 2, "5", 1, 0, "-", "-5", 2, 0},
        {"minus twice gives the value back", 2, "5", 1, 0, "--", "5", 1, 0},
        {"minus keeps the caret beside its digit", 2, "-1234", 3, 0, "-", "1234", 2, 0},
        {"minus on zero does nothing", 2, "0", 1, 0, "-", "0", 1, 0},
        {"minus over the whole text replaces it", 2, "12,50", 0, 5, "-", "-", 1, 0},
        {"nothing in front of the minus sign", 2, "-5", 0, 0, "1", "-5", 0, 1},
        {"nothing in front of a lone minus sign", 2, "-", 0, 0, "1", "-", 0, 1},
        {"nothing in front of minus zero", 2, "-0", 0, 0, "7", "-0", 0, 1},
        {"a selected minus sign can be overtyped", 2, "-5", 0, 1, "1", "15", 1, 0},
        {"comma over a selection from the minus sign beeps", 2, "-5900", 0, 3, ",", "-5900", 3, 1},
        {"backspace in front of the minus sign beeps", 2, "-5", 0, 0, "\b", "-5", 0, 1},
        // Copy and cut with nothing selected change nothing, not even in
        // the full decimal part.
        {"copy with nothing selected", 2, "12,34", 4, 0, "\x03", "12,34", 4, 0},
        {"cut with nothing selected", 2, "12,34", 4, 0, "\x18", "12,34", 4, 0},
    };
    Form form;
    TNumEdit* edit = form.edit;
    for (const Case& c : cases) {
        edit->setDecimals(c.decimals);
        edit->setFocus();
        edit->setText(QString::fromUtf8(c.text));
        // setSelection leaves the caret at the end of the selection, so a case with a selection
        // starts its typing there.
        if (c.selLength > 0)
            edit->setSelection(c.selStart, c.selLength);
        else
            edit->setCursorPosition(c.selStart);
        // Only the beeps this case causes are compared, so beeps from earlier cases or tests are
        // not counted.
        const int beeps = lirva::ui::beepCount();
        typeKeys(edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(edit->text().toStdString(), c.expectText) << c.name;
        EXPECT_EQ(edit->cursorPosition(), c.expectCaret) << c.name;
        EXPECT_EQ(lirva::ui::beepCount() - beeps, c.expectBeeps) << c.name;
    }
}

// Ctrl+V with clipboard "9" and the caret at 3 in "12,34" gives the same result as typing 9 there:
// the full decimals drop the 4 and the 9 is inserted, giving "12,93".
TEST(TNumEdit, PasteGoesThroughTheDecimalLimitLikeTyping)
{
    Separators brazil(',', '.');
    Form form;
    form.edit->setFocus();
    form.edit->setText("12,34");
    form.edit->setCursorPosition(3);
    QApplication::clipboard()->setText("9");
    typeKeys(form.edit, "\x16");
    EXPECT_EQ(form.edit->text(), "12,93");
}

// textToValue is static, so no window is needed. Trace for "-1.234,5" with Brazilian settings: the
// leading minus is kept, the full stop is skipped as a thousands separator and the comma starts
// the decimals, giving -1234.5.
TEST(TNumEdit, TextToValue)
{
    Separators brazil(',', '.');
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"-1.234,5", -1234.5}, // thousands separators are skipped
        {"1-2", 12},           // a minus that is not first is skipped
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"1,2,3", 1.23}, // only the first separator counts
        {" -5", 5},      // the minus must be the first character
        {"-0,00", 0},
        {"1.5", 15}, // the full stop is a thousands separator here
        {",5", 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::textToValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The third argument picks the form. false is the text as edited, with no thousands separators;
// true adds them for display. Example: -1234567.891 with 2 decimals gives "-1234567,89" and
// "-1.234.567,89".
TEST(TNumEdit, FixedAndDisplayFormats)
{
    Separators brazil(',', '.');
    struct Case
    {
        double value;
        int decimals;
        const char* fixed;
        const char* display;
    };
    const Case cases[] = {
        {1234.5, 2, "1234,50", "1.234,50"},
        {-1234567.891, 2, "-1234567,89", "-1.234.567,89"},
        {999, 2, "999,00", "999,00"},
        {1000, 0, "1000", "1.000"},
        {0, 2, "0,00", "0,00"},
        {-0.001, 2, "0,00", "0,00"}, // rounds to zero: no sign
        {2.675, 1, "2,7", "2,7"},
        {5, 0, "5", "5"},
        {1e21, 2, "1E21", "1E21"}, // beyond fixed notation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TNumEdit::formatValue(c.value, c.decimals, false).toStdString(), c.fixed)
            << c.value;
        EXPECT_EQ(TNumEdit::formatValue(c.value, c.decimals, true).toStdString(), c.display)
            << c.value;
    }
}

// The Form outlives both Separators blocks, so the same box is checked under two sets of settings.
// Separators are read at each setValue and paint, not when the box is built.
TEST(TNumEdit, ValueDecimalsAndSeparatorsReadAtEachUse)
{
    Form form;
    TNumEdit* edit = form.edit;
    {
        Separators brazil(',', '.');
        edit->setValue(1234.5);
        EXPECT_EQ(edit->text(), "1234,50");
        EXPECT_EQ(edit->paintedText(), "1.234,50");
        edit->setShowSeparator(false);
        EXPECT_EQ(edit->paintedText(), "1234,50");
        edit->setShowSeparator(true);
        edit->setDecimals(3);
        edit->setValue(1.236);
        EXPECT_EQ(edit->text(), "1,236");
        // Changing decimals reformats the current text, so 1,236 becomes 1,24 and value() now
        // reads the rounded 1.24.
        edit->setDecimals(2); // rewritten, so rounded
        EXPECT_EQ(edit->text(), "1,24");
        EXPECT_DOUBLE_EQ(edit->value(), 1.24);
    }
    {
        Separators us('.', ',');
        edit->setValue(1234.5);
        EXPECT_EQ(edit->text(), "1234.50");
        EXPECT_EQ(edit->paintedText(), "1,234.50");
        edit->setFocus();
        edit->setText("12");
        edit->setCursorPosition(2);
        // With the full stop as the decimal separator, the comma key also produces the decimal
        // separator, just as the full stop key produces a comma under Brazilian settings.
        typeKeys(edit, ",");
        EXPECT_EQ(edit->text(), "12.");
    }
}

TEST(TNumEdit, EnteringNormalisesTheTextAndSelectsIt)
{
    Separators brazil(',', '.');
    Form form;
    form.other->setFocus();
    form.edit->setText("12,5");
    // The spy is created after setText, so only the entry by Tab is counted.
    QSignalSpy entered(form.edit, &TNumEdit::entered);
    // Entering rewrites "12,5" with the box's decimals, giving "12,50", and then selects all of
    // it.
    form.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.edit->text(), "12,50");
    EXPECT_EQ(form.edit->selectedText(), "12,50");
    EXPECT_EQ(entered.count(), 1);
}

// The default horizontal alignment is right. Changing the alignment while the box has focus
// selects the whole text, even though the caret was placed at 0 with nothing selected.
TEST(TNumEdit, ChangingTheAlignmentOfAFocusedBoxSelectsItsText)
{
    Separators brazil(',', '.');
    Form form;
    EXPECT_EQ(form.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    form.edit->setFocus();
    form.edit->setValue(12);
    form.edit->setCursorPosition(0);
    ASSERT_FALSE(form.edit->hasSelectedText());
    form.edit->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(form.edit->selectedText(), form.edit->text());
    EXPECT_EQ(form.edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// The same box is reused for every case; exited is cleared before each exit so that only this
// case's signal is counted. In {5, 0, 3}, the max of 0 counts because the min is not 0, so 3 is
// out of range. {0, 0} means no range.
TEST(TNumEdit, RangeTestOnExit)
{
    Separators brazil(',', '.');
    struct Case
    {
        double min, max, value;
        bool inRange;
    };
    const Case cases[] = {
        {0, 0, -1e9, true}, // no range at all
        {1, 10, 11, false},   {1, 10, 10, true},  {1, 10, 1, true},
        {1, 10, 0.99, false}, {5, 0, 3, false}, // a bound of 0 is a bound once the other is not 0
        {5, 0, 0, false},     {-10, 0, -5, true}, {-10, 0, 1, false},
    };
    Form form;
    QSignalSpy exited(form.edit, &TNumEdit::exited);
    for (const Case& c : cases) {
        form.edit->setMinValue(c.min);
        form.edit->setMaxValue(c.max);
        form.edit->setValue(c.value);
        EXPECT_EQ(form.edit->valueInRange(), c.inRange) << c.min << " " << c.max << " " << c.value;

        form.edit->setFocus();
        exited.clear();
        const int beeps = lirva::ui::beepCount();
        // Moving focus to the other control runs the exit check. For an out-of-range value, focus
        // returns to the box.
        form.other->setFocus();
        if (c.inRange) {
            EXPECT_EQ(QApplication::focusWidget(), form.other) << c.value;
            EXPECT_EQ(exited.count(), 1);
            EXPECT_EQ(lirva::ui::beepCount(), beeps);
        } else {
            // No receiver of outOfRange: a beep; the focus comes back, all selected.
            EXPECT_EQ(QApplication::focusWidget(), form.edit) << c.value;
            EXPECT_EQ(exited.count(), 0);
            EXPECT_EQ(lirva::ui::beepCount(), beeps + 1);
            EXPECT_EQ(form.edit->selectedText(), form.edit->text());
        }
    }
}

// A connected outOfRange spy counts as a receiver, so the box signals instead of beeping. Focus
// still stays in the box and exited is not emitted.
TEST(TNumEdit, OutOfRangeGoesToItsReceiverInsteadOfABeep)
{
    Separators brazil(',', '.');
    Form form;
    form.edit->setMinValue(1);
    form.edit->setMaxValue(10);
    form.edit->setValue(11);
    QSignalSpy outOfRange(form.edit, &TNumEdit::outOfRange);
    QSignalSpy exited(form.edit, &TNumEdit::exited);
    form.edit->setFocus();
    const int beeps = lirva::ui::beepCount();
    form.other->setFocus();
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(lirva::ui::beepCount(), beeps);
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
}

TEST(TNumEdit, FirstClickSelectsEverythingSecondPlacesTheCaret)
{
    Separators brazil(',', '.');
    Form form;
    form.edit->setValue(1234.5);
    form.other->setFocus();
    // The first click comes from the other control and lands near the left edge. It gives focus
    // and selects the whole fixed text, without thousands separators.
    QTest::mouseClick(form.edit, Qt::LeftButton, {}, QPoint(8, form.edit->height() / 2));
    EXPECT_TRUE(form.edit->hasFocus());
    EXPECT_EQ(form.edit->selectedText(), "1234,50");
    // The second click lands near the right edge while the box already has focus. It places the
    // caret there, so nothing stays selected.
    QTest::mouseClick(form.edit, Qt::LeftButton, {},
                      QPoint(form.edit->width() - 6, form.edit->height() / 2));
    EXPECT_FALSE(form.edit->hasSelectedText());
}

// A 40-pixel box with no decimals cannot show all 20 digits. Each digit refused once the text
// fills the box costs one beep, so beeps equal 20 minus the digits kept.
TEST(TNumEdit, TypingStopsWhereTheTextFillsTheBox)
{
    Separators brazil(',', '.');
    QWidget window;
    auto* edit = new TNumEdit(&window);
    edit->setDecimals(0);
    edit->setGeometry(0, 0, 40, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->clear();
    const int beeps = lirva::ui::beepCount();
    typeKeys(edit, "12345678901234567890");
    const int kept = int(edit->text().length());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 20);
    EXPECT_EQ(edit->text(), QString("12345678901234567890").left(kept));
    EXPECT_EQ(lirva::ui::beepCount() - beeps, 20 - kept);
}

namespace {

// The rightmost column holding text-coloured pixels (the caret excluded by
// the caller's choice of its position).
int rightmostInk(const QImage& image)
{
    // Columns are scanned from the right, leaving out the 3 rightmost columns and 3 rows at the
    // top and bottom. The first column with a pixel whose gray is below 100 is returned; -1 means
    // no such pixel.
    for (int x = image.width() - 4; x >= 0; --x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return x;
    return -1;
}

} // namespace

TEST(TNumEdit, TheUnfocusedValueLinesUpWithTheFocusedText)
{
    Separators brazil(',', '.');
    Form form;
    // Without separators, the painted and the edited text are both "1234,50", so their right ends
    // can be compared pixel for pixel.
    form.edit->setShowSeparator(false);
    form.edit->setValue(1234.5);
    form.other->setFocus();
    const QImage unfocused = form.edit->grab().toImage();
    form.edit->setFocus();
    // No selection highlight, and the caret sits at the left end, away from the right edge of the
    // right-aligned text, so neither adds dark pixels near the rightmost ink.
    form.edit->deselect();
    form.edit->setCursorPosition(0);
    const QImage focused = form.edit->grab().toImage();
    const int a = rightmostInk(unfocused);
    const int b = rightmostInk(focused);
    ASSERT_GT(a, 0);
    EXPECT_LE(std::abs(a - b), 1) << a << " vs " << b;
}
