/*
 * Drives the report preview window through Qt Test on a five-page in-memory report. FivePages
 * feeds the report and counts each generation through beforePrint, and Shown attaches, shows and
 * activates the preview, then waits until executed() turns true. Only then does a test read pages
 * or press keys. The tests cover generation and its failures, print and export during generation,
 * the modal Execute, the page buttons and page box, keyboard scrolling, the zoom list, short-cuts,
 * the mouse wheel and the narrow layout. Most input goes to NumEdit1, because the window's
 * short-cuts and the viewer's navigation keys are expected to act from there.
 */
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"

#include "platform/db/FormatSettings.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ExceptionHandler.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using lirva::framework::TF_Preview;
using lirva::report::ReportViewer;
using Zoom = lirva::report::ReportViewer::ZoomSetting;

namespace {

// Polls every 10 ms while qWait keeps the event loop running, up to ms in all (500 polls for the
// default 5000). The last check after the loop still counts a condition that became true during
// the final wait, so it returns false only if the condition never held.
bool waitFor(const std::function<bool()>& condition, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (condition())
            return true;
        QTest::qWait(10);
    }
    return condition();
}

// Five pages: one empty detail band of 120 mm per row, two rows to a page.
struct FivePages
{
    lirva::report::MemoryPipeline rows;
    lirva::report::Report report;
    // Counts calls to beforePrint, that is, walks of the report; the tests use it to tell one
    // generation from two.
    int generations = 0;

    FivePages()
    {
        rows.setFields({"N"});
        // Ten rows at 120 mm each, two to a page, make the five pages that the tests check with
        // pageCount() == 5.
        for (int i = 0; i < 10; ++i)
            rows.addRow({lirva::db::Variant::fromInt(i)});
        report.setPipeline(&rows);
        report.detail().setHeightMm(120);
        // The lambda keeps this, so the fixture must be used where it was built and not copied or
        // moved.
        report.beforePrint = [this](lirva::report::Report&) { ++generations; };
    }
};

// The preview shown as Execute shows it, but without its modal loop, so the
// test can act on it.
struct Shown
{
    // Declared before preview, so the report is built first and destroyed after the preview that
    // holds a pointer to it.
    FivePages fixture;
    TF_Preview preview;

    Shown()
    {
        preview.attachReport(&fixture.report);
        preview.show();
        preview.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
        // executed() turns true only once generation has finished; every test below relies on the
        // pages existing by then.
        EXPECT_TRUE(waitFor([&] { return preview.executed(); }));
    }
    ReportViewer* viewer() { return preview.ppViewer1; }
};

} // namespace

TEST(TF_Preview, GeneratesOncePerShowingWhenThePageBoxTakesTheFocus)
{
    Shown s;
    // The first showing generates exactly once.
    EXPECT_EQ(s.fixture.generations, 1);
    EXPECT_TRUE(s.preview.NumEdit1->hasFocus()) << "first control in tab order";
    EXPECT_EQ(s.viewer()->pageCount(), 5);
    EXPECT_EQ(s.viewer()->absolutePageNo(), 1);
    EXPECT_EQ(s.preview.NumEdit1->value(), 1);

    // Coming back into the box (Ctrl+Z to the zoom list, Ctrl+G back) does
    // not generate again.
    QTest::keyClick(s.preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(s.preview.AdrockComboBox1->hasFocus());
    QTest::keyClick(s.preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(s.preview.NumEdit1->hasFocus());
    // Gives any queued second generation time to run, so that one would show in the count.
    QTest::qWait(20);
    EXPECT_EQ(s.fixture.generations, 1);

    // Closed and shown again: generated again, once.
    s.preview.hide();
    s.preview.show();
    s.preview.activateWindow();
    ASSERT_TRUE(waitFor([&] { return s.preview.executed(); }));
    QTest::qWait(20);
    EXPECT_EQ(s.fixture.generations, 2);
}

TEST(TF_Preview, AFailingGenerationGoesToTheHandlerAndTheWindowStaysOpen)
{
    FivePages fixture;
    // Throwing from beforePrint makes the generation fail, with this text as the error.
    fixture.report.beforePrint = [](lirva::report::Report&) {
        throw std::runtime_error("ORA-00942: table or view does not exist");
    };
    QStringList errors;
    // The returned previous handler is put back later; meanwhile the errors list only gathers
    // texts.
    auto previous = lirva::ui::setExceptionHandler(
        [&](std::exception_ptr e) { errors << lirva::ui::exceptionText(e); });
    TF_Preview preview;
    preview.attachReport(&fixture.report);
    preview.show();
    preview.activateWindow();
    EXPECT_TRUE(waitFor([&] { return !errors.isEmpty(); }));
    // The wait lets a second report arrive if there were one, so size() == 1 proves the error came
    // only once.
    QTest::qWait(20);
    // Restored before the ASSERT below, because a failed ASSERT returns early and would leave the
    // handler pointing at the dead local list.
    lirva::ui::setExceptionHandler(previous);
    ASSERT_EQ(errors.size(), 1) << "reported once";
    EXPECT_EQ(errors[0], "ORA-00942: table or view does not exist");
    EXPECT_TRUE(preview.isVisible());
    // After the failure executed() stays false, which is what lets the next entry try again.
    EXPECT_FALSE(preview.executed());

    // The user's next entry into the page box tries again.
    fixture.report.beforePrint = [&](lirva::report::Report&) { ++fixture.generations; };
    QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview.executed());
    EXPECT_EQ(fixture.generations, 1);
    EXPECT_EQ(preview.ppViewer1->pageCount(), 5);
}

TEST(TF_Preview, PrintAndExportWaitUntilThePagesAreGenerated)
{
    // While the pages come, the window answers the user; printing or
    // exporting then would walk the report a second time at once.
    FivePages fixture;
    TF_Preview preview;
    std::vector<bool> enabledMeanwhile;
    // Runs in the middle of the generation and records whether any of the four print or export
    // controls was enabled at that moment. The expected vector {false} proves there was a single
    // generation and that all four were disabled.
    fixture.report.beforePrint = [&](lirva::report::Report&) {
        enabledMeanwhile.push_back(preview.B_Exportar->isEnabled() ||
                                   preview.B_Imprime->isEnabled() ||
                                   preview.Exportar1->isEnabled() || preview.Imprime1->isEnabled());
    };
    preview.attachReport(&fixture.report);
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(waitFor([&] { return preview.executed(); }));
    EXPECT_EQ(enabledMeanwhile, std::vector<bool>{false});
    EXPECT_TRUE(preview.B_Exportar->isEnabled());
    EXPECT_TRUE(preview.B_Imprime->isEnabled());
    EXPECT_TRUE(preview.Exportar1->isEnabled());
    EXPECT_TRUE(preview.Imprime1->isEnabled());
}

TEST(TF_Preview, ExecuteShowsModallyUntilTheUserCloses)
{
    FivePages fixture;
    TF_Preview preview;
    bool sawIt = false;
    QTimer closer;
    // Fires every 20 ms inside Execute's modal loop but acts only once the preview is the modal
    // widget and has generated. It notes whether the window is maximized, then presses Escape,
    // which ends the loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == &preview && preview.executed()) {
            sawIt = preview.isMaximized() || preview.windowState().testFlag(Qt::WindowMaximized);
            QTest::keyClick(preview.NumEdit1, Qt::Key_Escape); // Sair1's short-cut
        }
    });
    closer.start(20);
    // Blocks until the timer's Escape closes the window.
    preview.Execute(&fixture.report);
    EXPECT_TRUE(sawIt);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(fixture.generations, 1);
    EXPECT_EQ(preview.windowTitle(), "Visualização");
}

TEST(TF_Preview, PageButtonsAndStatusLine)
{
    Shown s;
    struct Step
    {
        QToolButton* button;
        int page;
    };
    // Traced from page 1: SpeedButton5 goes to 2, SpeedButton6 goes to 5, SpeedButton5 again stays
    // on 5, SpeedButton4 goes to 4, SpeedButton3 goes to 1, and SpeedButton4 again stays on 1. So
    // SpeedButton5 and SpeedButton4 stop at the ends rather than wrapping.
    const Step steps[] = {
        {s.preview.SpeedButton5, 2}, {s.preview.SpeedButton6, 5}, {s.preview.SpeedButton5, 5},
        {s.preview.SpeedButton4, 4}, {s.preview.SpeedButton3, 1}, {s.preview.SpeedButton4, 1},
    };
    for (const Step& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_EQ(s.viewer()->absolutePageNo(), step.page)
            << step.button->objectName().toStdString();
        EXPECT_EQ(s.preview.NumEdit1->value(), step.page);
        // The status line must follow the viewer after every move, not only the first.
        EXPECT_EQ(s.preview.L_Status->text(), s.viewer()->status());
    }
    EXPECT_FALSE(s.preview.L_Status->text().isEmpty());
    EXPECT_TRUE(s.preview.NumEdit1->hasFocus()) << "the buttons never take the focus";
}

TEST(TF_Preview, GoesToTheTypedPageOnEnterAndOnLeavingTheBox)
{
    // Sets the comma as the decimal separator, so the pasted "2,5" is a fraction; the setting is
    // not restored here.
    lirva::db::formatSettings().decimalSeparator = ',';
    Shown s;
    TF_Preview& p = s.preview;
    ASSERT_TRUE(p.NumEdit1->hasFocus());
    QTest::keyClicks(p.NumEdit1, "3"); // the whole text is selected on entry
    QTest::keyClick(p.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(s.viewer()->absolutePageNo(), 3);

    // Leaving the box by a click on the page goes there too.
    QTest::keyClick(p.NumEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.NumEdit1, "4");
    // The click takes the focus out of the box, and leaving the box is enough to go to page 4.
    QTest::mouseClick(s.viewer()->viewport(), Qt::LeftButton);
    ASSERT_FALSE(p.NumEdit1->hasFocus());
    EXPECT_EQ(s.viewer()->absolutePageNo(), 4);

    // A page beyond the last is the viewer's business: it stops at the last.
    QTest::keyClick(s.viewer(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(p.NumEdit1->hasFocus());
    QTest::keyClicks(p.NumEdit1, "99");
    QTest::keyClick(p.NumEdit1, Qt::Key_Enter);
    EXPECT_EQ(s.viewer()->absolutePageNo(), 5);
    // The box is corrected to the page the viewer actually stopped on, not left at 99.
    EXPECT_EQ(p.NumEdit1->value(), 5);

    // A fraction (only by pasting) is no page number: the conversion error goes
    // to the exception handler and the viewer stays where it is.
    QStringList errors;
    auto previous = lirva::ui::setExceptionHandler(
        [&](std::exception_ptr e) { errors << lirva::ui::exceptionText(e); });
    QApplication::clipboard()->setText(QStringLiteral("2,5"));
    QTest::keyClick(p.NumEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p.NumEdit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(p.NumEdit1->text(), "2,5");
    QTest::keyClick(p.NumEdit1, Qt::Key_Return);
    // Restored before the ASSERT for the same reason as in the test above.
    lirva::ui::setExceptionHandler(previous);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'2,5' não é um número inteiro válido");
    EXPECT_EQ(s.viewer()->absolutePageNo(), 5);
}

TEST(TF_Preview, KeyboardNavigationInThePageBox)
{
    Shown s;
    ReportViewer* v = s.viewer();
    // A page taller than the viewer, so that there is something to scroll.
    v->setZoomPercentage(150);
    const int bottom = v->verticalRange() - v->visibleHeight();
    ASSERT_GT(bottom, 10 * v->verticalLineIncrement());
    const int inc = v->verticalLineIncrement();

    struct Case
    {
        const char* name;
        int startPage;
        int startPosition; // -1: the bottom
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
        // -1 means the bottom of the page; -2 (used only here) means the position is not checked,
        // as the test below skips it.
        int position; // -1: the bottom
    };
    const Case cases[] = {
        {"page down inside the page", 2, 0, Qt::Key_PageDown, {}, 2, 10 * inc},
        {"page down at the bottom: next page, top", 2, -1, Qt::Key_PageDown, {}, 3, 0},
        {"page down at the bottom of the last page", 5, -1, Qt::Key_PageDown, {}, 5, 0},
        {"page up inside the page", 2, 10 * inc, Qt::Key_PageUp, {}, 2, 0},
        {"page up at the top: previous page, bottom", 3, 0, Qt::Key_PageUp, {}, 2, -1},
        {"page up at the top of the first page", 1, 0, Qt::Key_PageUp, {}, 1, -1},
        {"ctrl+home: first page", 4, 5 * inc, Qt::Key_Home, Qt::ControlModifier, 1, -2},
        {"ctrl+end: last page", 2, 0, Qt::Key_End, Qt::ControlModifier, 5, -2},
        {"home: top of the page", 3, 5 * inc, Qt::Key_Home, {}, 3, 0},
        {"end: bottom of the page", 3, 0, Qt::Key_End, {}, 3, -1},
        {"shift+ctrl+home is only home", 3, 5 * inc, Qt::Key_Home,
         Qt::ShiftModifier | Qt::ControlModifier, 3, 0},
        {"down one line", 2, 0, Qt::Key_Down, {}, 2, inc},
        {"up one line", 2, 2 * inc, Qt::Key_Up, {}, 2, inc},
        {"up at the top stays", 2, 0, Qt::Key_Up, {}, 2, 0},
    };
    for (const Case& c : cases) {
        v->gotoPage(c.startPage);
        // The bottom is worked out again after gotoPage, for the page actually shown.
        const int b = v->verticalRange() - v->visibleHeight();
        v->setVerticalPosition(c.startPosition == -1 ? b : c.startPosition);
        QTest::keyClick(s.preview.NumEdit1, c.key, c.mods);
        EXPECT_EQ(v->absolutePageNo(), c.page) << c.name;
        // Recomputed after the key, since the key may have changed the page.
        const int after = v->verticalRange() - v->visibleHeight();
        if (c.position != -2) {
            EXPECT_EQ(v->verticalPosition(), c.position == -1 ? after : c.position) << c.name;
        }
    }

    // Left and right move by the horizontal increment.
    v->setZoomPercentage(150);
    // The horizontal check runs only when the zoomed page is wider than the view; otherwise
    // nothing is asserted.
    if (v->horizontalRange() > v->visibleWidth()) {
        v->setHorizontalPosition(0);
        QTest::keyClick(s.preview.NumEdit1, Qt::Key_Right);
        EXPECT_EQ(v->horizontalPosition(), v->horizontalLineIncrement());
        QTest::keyClick(s.preview.NumEdit1, Qt::Key_Left);
        EXPECT_EQ(v->horizontalPosition(), 0);
    }
}

TEST(TF_Preview, ZoomEntries)
{
    Shown s;
    ReportViewer* v = s.viewer();
    EXPECT_EQ(s.preview.AdrockComboBox1->count(), 9);
    struct Case
    {
        const char* entry;
        Zoom setting;
        int percent; // checked for Percentage only
    };
    // The cases are in a different order from the list, so each entry is found by its text.
    // "Tamanho Normal" and "100%" both give 100%.
    const Case cases[] = {
        {"10%", Zoom::Percentage, 10},
        {"Largura da Página", Zoom::PageWidth, 0},
        {"25%", Zoom::Percentage, 25},
        {"Página Inteira", Zoom::WholePage, 0},
        {"50%", Zoom::Percentage, 50},
        {"75%", Zoom::Percentage, 75},
        {"Tamanho Normal", Zoom::Percentage, 100}, // the same as 100%
        {"150%", Zoom::Percentage, 150},
        {"100%", Zoom::Percentage, 100},
    };
    for (const Case& c : cases) {
        const int index = s.preview.AdrockComboBox1->findText(QString::fromUtf8(c.entry));
        ASSERT_GE(index, 0) << c.entry;
        // Ctrl+Z to the list, F4 opens it, the entry is clicked.
        QTest::keyClick(s.preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QComboBox* lista = s.preview.AdrockComboBox1;
        ASSERT_TRUE(lista->hasFocus()) << c.entry;
        QTest::keyClick(lista, Qt::Key_F4);
        QAbstractItemView* entradas = lista->view();
        ASSERT_TRUE(entradas->isVisible()) << c.entry;
        const QRect item = entradas->visualRect(lista->model()->index(index, 0));
        QTest::mouseClick(entradas->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_FALSE(entradas->isVisible()) << c.entry;
        EXPECT_EQ(v->zoomSetting(), c.setting) << c.entry;
        if (c.setting == Zoom::Percentage) {
            EXPECT_EQ(v->zoomPercentage(), c.percent) << c.entry;
        }
        // After the choice the focus goes back to the page box, which is checked for every entry.
        EXPECT_TRUE(s.preview.NumEdit1->hasFocus()) << c.entry;
    }

    // Showing the window shows the first entry without running the handler.
    v->setZoomPercentage(50);
    s.preview.hide();
    s.preview.show();
    // The list shows its first entry again, yet the viewer keeps the 50% set above, because
    // showing the window does not run the selection handler.
    EXPECT_EQ(s.preview.AdrockComboBox1->currentIndex(), 0);
    EXPECT_EQ(v->zoomSetting(), Zoom::Percentage);
    EXPECT_EQ(v->zoomPercentage(), 50);
}

TEST(TF_Preview, MenuShortCutsWorkAnywhereInTheWindow)
{
    Shown s;
    TF_Preview& p = s.preview;
    ASSERT_TRUE(p.NumEdit1->hasFocus());
    QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier); // not undo: the zoom list
    EXPECT_TRUE(p.AdrockComboBox1->hasFocus());
    QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(p.NumEdit1->hasFocus());
    // Only the binding of Ctrl+P is checked; the key is not pressed.
    EXPECT_EQ(p.Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
}

namespace {

// A turn of the mouse wheel over the page, as the window system sends it.
void roda(ReportViewer* viewer, int passos, Qt::KeyboardModifiers teclas = Qt::NoModifier)
{
    QWidget* area = viewer->viewport();
    const QPointF centro(area->width() / 2.0, area->height() / 2.0);
    // angleDelta y = 120 × passos, so 120 per step: a positive passos turns the wheel up, and -1
    // (y = -120) scrolls down. sendEvent delivers the event at once, so the viewer has moved when
    // roda returns.
    QWheelEvent evento(centro, area->mapToGlobal(centro), QPoint(), QPoint(0, 120 * passos),
                       Qt::NoButton, teclas, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &evento);
}

} // namespace

TEST(TF_Preview, WheelScrollsOnAcrossPagesAndZoomsWithCtrl)
{
    Shown s;
    ReportViewer* v = s.viewer();
    s.preview.resize(700, 500);
    QTest::qWait(20);
    EXPECT_EQ(s.preview.lblTotalPaginas->text(), "/ 5");
    ASSERT_EQ(v->absolutePageNo(), 1);
    // Down the first page to its bottom, then on to the top of the second.
    for (int i = 0; i < 200 && v->absolutePageNo() == 1; ++i)
        roda(v, -1);
    EXPECT_EQ(v->absolutePageNo(), 2);
    EXPECT_EQ(v->verticalPosition(), 0);
    EXPECT_EQ(s.preview.NumEdit1->value(), 2);
    // Up again: the bottom of the first.
    roda(v, 1);
    EXPECT_EQ(v->absolutePageNo(), 1);
    EXPECT_EQ(v->verticalPosition(), v->verticalRange() - v->visibleHeight());

    // Ctrl+wheel zooms in and out; the middle of the view stays in the middle.
    s.preview.AdrockComboBox1->setCurrentIndex(s.preview.AdrockComboBox1->findText("100%"));
    const double antes = v->effectiveZoom();
    v->setVerticalPosition(v->verticalRange() / 3);
    // The share of the document height at the middle of the view. For example, with range 3000,
    // visible height 600 and position 1000, (1000 + 300) / 3000 ≈ 0.433; after zooming, the share
    // must stay within 0.02 of this.
    const double meio =
        (v->verticalPosition() + v->visibleHeight() / 2.0) / double(v->verticalRange());
    roda(v, 1, Qt::ControlModifier);
    EXPECT_GT(v->effectiveZoom(), antes);
    // The list shows the new percentage.
    EXPECT_EQ(s.preview.AdrockComboBox1->currentText(),
              QStringLiteral("%1%").arg(v->zoomPercentage()));
    EXPECT_NEAR((v->verticalPosition() + v->visibleHeight() / 2.0) / double(v->verticalRange()),
                meio, 0.02);
    roda(v, -1, Qt::ControlModifier);
    // The first step down undoes the zoom-in; the second takes the zoom below where it started.
    roda(v, -1, Qt::ControlModifier);
    EXPECT_LT(v->effectiveZoom(), antes);

    // Ctrl+plus and Ctrl+minus, wherever the focus is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.preview));
    const double z = v->effectiveZoom();
    QTest::keyClick(s.preview.NumEdit1, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(v->effectiveZoom(), z);
    QTest::keyClick(s.preview.NumEdit1, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(s.preview.NumEdit1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(v->effectiveZoom(), z);
}

TEST(TF_Preview, NarrowWindowKeepsEveryZoomEntryWhole)
{
    Shown s;
    // Clears any maximized state so that the resize below applies.
    s.preview.setWindowState(Qt::WindowNoState);
    s.preview.resize(360, 400);
    QTest::qWait(20);
    QComboBox* zoom = s.preview.AdrockComboBox1;
    const QFontMetrics fm(zoom->font());
    // The widest entry must fit with 20 px to spare, so none is cut short.
    EXPECT_GE(zoom->width(), fm.horizontalAdvance(QStringLiteral("Largura da Página")) + 20);
    // The big buttons keep only their icons.
    EXPECT_EQ(s.preview.B_Sair->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // At 1200 px wide the text under the icons comes back.
    s.preview.resize(1200, 600);
    QTest::qWait(20);
    EXPECT_EQ(s.preview.B_Sair->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}
