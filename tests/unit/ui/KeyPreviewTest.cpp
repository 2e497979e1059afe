/*
 * Drives a KeyPreview installed with enterKeyConvention. Enter in a line edit moves focus to the
 * next widget, Enter in a plain-text edit inserts a newline, and Enter in a table view moves one
 * column right and wraps to the first. The last test installs its own filter to show that the
 * window sees every key first and that returning true consumes the key.
 */
#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lirva::ui;

namespace {

struct Window
{
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QTableView* grid = new QTableView;
    // Two rows and three columns, so column 2 is the last one and Return from it wraps to column
    // 0.
    QStandardItemModel model{2, 3};

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(grid)})
            layout->addWidget(w);
        grid->setModel(&model);
        // Editing is off so that Return is not taken by the view to open an editor.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Parented to the window, which owns and deletes it.
        new KeyPreview(
            &window, [](QWidget* focused, QKeyEvent* e) { return enterKeyConvention(focused, e); });
        window.show();
        window.activateWindow();
        // Key clicks reach the focus widget only in an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(KeyPreview, EnterInAnEditMovesOnAndNeverReachesTheEdit)
{
    Window w;
    w.first->setFocus();
    QSignalSpy returned(w.first, &QLineEdit::returnPressed);
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    // The filter consumed the key, so returnPressed never fired.
    EXPECT_EQ(returned.count(), 0);
    // Key_Enter, the keypad key, follows the same convention as Return.
    QTest::keyClick(w.second, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), w.memo);
}

TEST(KeyPreview, EnterInAMemoStartsANewLine)
{
    Window w;
    w.memo->setFocus();
    QTest::keyClicks(w.memo, "a");
    QTest::keyClick(w.memo, Qt::Key_Return);
    QTest::keyClicks(w.memo, "b");
    EXPECT_EQ(w.memo->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), w.memo);
}

TEST(KeyPreview, EnterInAGridMovesOneColumnRightAndWraps)
{
    Window w;
    w.grid->setFocus();
    w.grid->setCurrentIndex(w.model.index(1, 1));
    QTest::keyClick(w.grid, Qt::Key_Return);
    // The current cell goes from (1,1) to (1,2); the row stays 1.
    EXPECT_EQ(w.grid->currentIndex(), w.model.index(1, 2));
    QTest::keyClick(w.grid, Qt::Key_Return);
    EXPECT_EQ(w.grid->currentIndex(), w.model.index(1, 0)) << "from the last column to the first";
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
}

TEST(KeyPreview, TheWindowSeesOtherKeysFirstAndMayConsumeThem)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QString seen;
    new KeyPreview(&window, [&](QWidget* focused, QKeyEvent* e) {
        seen += e->text();
        // Only "x" in the edit is consumed, yet the filter saw all three keys, so seen is "axb"
        // while the edit holds "ab".
        return focused == edit && e->text() == "x";
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(seen, "axb");
    EXPECT_EQ(edit->text(), "ab");
}
