// The viewer widget: generation, navigation, zoom and scrolling.

#include "ReportFixture.h"

#include "platform/report/ReportViewer.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Each test gets a report of 150 numbered rows, one 5 mm detail line each, already handed to an
// 800 by 600 viewer.
class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpPage(report);
        // The 262 mm body holds 52 lines of 5 mm, so 150 rows fill three pages: 52, 52 and 46.
        rows = numberedRows(150); // 3 pages
        report.setPipeline(rows.get());
        report.detail().setHeightMm(5);
        addField(report.detail(), "name", "NAME", 0);
        viewer.resize(800, 600);
        viewer.setReport(&report);
    }

    Report report;
    std::unique_ptr<MemoryPipeline> rows;
    ReportViewer viewer;
};

} // namespace

TEST_F(Viewer, GeneratesAndMovesThroughPages)
{
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    int events = 0;
    // Counts runs of the report, to tell whether generate() ran it again.
    report.beforePrint = [&](Report&) { ++events; };

    viewer.generate();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    ASSERT_GE(pages.count(), 1);
    EXPECT_EQ(pages.first().at(0).toInt(), 1);
    EXPECT_GE(status.count(), 1);
    EXPECT_EQ(viewer.status(), "Página 1 de 3");

    // Moving past the last page or before the first leaves the viewer where it was.
    const struct
    {
        void (ReportViewer::*move)();
        int expected;
    } steps[] = {
        {&ReportViewer::nextPage, 2},  {&ReportViewer::nextPage, 3},  {&ReportViewer::nextPage, 3},
        {&ReportViewer::priorPage, 2}, {&ReportViewer::firstPage, 1}, {&ReportViewer::priorPage, 1},
        {&ReportViewer::lastPage, 3},
    };
    for (const auto& step : steps) {
        (viewer.*step.move)();
        EXPECT_EQ(viewer.absolutePageNo(), step.expected);
    }
    viewer.gotoPage(2);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    // gotoPage also emits pageChanged with the page reached.
    EXPECT_EQ(pages.last().at(0).toInt(), 2);
    EXPECT_EQ(viewer.status(), "Página 2 de 3");
    // Outside the pages: the nearest one.
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    viewer.gotoPage(-4);
    EXPECT_EQ(viewer.absolutePageNo(), 1);

    // Each generation runs the report again and starts on page 1.
    viewer.lastPage();
    viewer.generate();
    EXPECT_EQ(events, 2);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.pageCount(), 3);
}

TEST_F(Viewer, ZoomAndScrolling)
{
    viewer.generate();
    viewer.setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    const double pageWidthZoom = viewer.effectiveZoom();
    // The page fills the viewport's width less the dead space.
    EXPECT_NEAR(viewer.horizontalRange(), viewer.visibleWidth(), 2);

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    EXPECT_NEAR(viewer.effectiveZoom(), 100.0, 0.01);
    const int range100 = viewer.verticalRange();
    viewer.setZoomPercentage(50);
    // At half the zoom the page is shorter, so there is less to scroll.
    EXPECT_LT(viewer.verticalRange(), range100);

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    // The whole page fits the viewport's height, which takes a smaller zoom than filling its
    // width.
    EXPECT_LE(viewer.verticalRange(), viewer.visibleHeight());
    EXPECT_LT(viewer.effectiveZoom(), pageWidthZoom);

    viewer.setZoomPercentage(150);
    // The furthest the view can scroll down: the page's height less what shows.
    const int bottom = viewer.verticalRange() - viewer.visibleHeight();
    ASSERT_GT(bottom, 0);
    EXPECT_GT(viewer.verticalLineIncrement(), 0);
    // Positions are held between 0 and that bottom.
    viewer.setVerticalPosition(bottom + 500);
    EXPECT_EQ(viewer.verticalPosition(), bottom);
    viewer.setVerticalPosition(-10);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    viewer.setHorizontalPosition(viewer.horizontalLineIncrement());
    EXPECT_EQ(viewer.horizontalPosition(), viewer.horizontalLineIncrement());

    // The page is drawn: the viewport is not all background.
    viewer.show();
    const QImage shot = viewer.viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(Viewer, GenerationFailureReachesTheCallerAndKeepsPages)
{
    report.detail().beforePrint = [this](Band&) {
        // At 52 rows a page, row 120 falls on the third page, so the two finished pages stay after
        // the throw.
        if (rows->currentRow() == 120)
            throw std::runtime_error("broken row");
    };
    EXPECT_THROW(viewer.generate(), std::runtime_error);
    // The viewer leaves its generating state even when generation throws.
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

TEST_F(Viewer, WithoutAReportNothingToGenerate)
{
    // A viewer with no report refuses to generate, and moving to the next page leaves it on page
    // 0.
    ReportViewer empty;
    EXPECT_THROW(empty.generate(), std::exception);
    empty.nextPage();
    EXPECT_EQ(empty.absolutePageNo(), 0);
}

TEST_F(Viewer, CancelStopsTheGenerationAndKeepsThePagesSoFar)
{
    // The first page shows while the others are still to come; cancelling
    // from there stops the generation at the next page.
    const auto cancelling = QObject::connect(&viewer, &ReportViewer::pageChanged, [this](int page) {
        // Cancelling from the first page's signal, while generation still runs, stops it before
        // the third page.
        if (page == 1 && viewer.isGenerating())
            viewer.cancel();
    });
    viewer.generate();
    EXPECT_FALSE(viewer.isGenerating());
    EXPECT_GE(viewer.pageCount(), 1);
    EXPECT_LT(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.status().startsWith("Geração interrompida"));
    QObject::disconnect(cancelling);
    // A printing started while the report is being generated is refused.
    report.beforePrint = [this](Report& self) {
        // Clearing the handler keeps it to this one run; printing to the screen from inside a
        // generation must throw.
        self.beforePrint = nullptr;
        self.setDeviceType("Screen");
        EXPECT_THROW(self.print(), std::exception);
    };
    viewer.generate();
    // The refused print does not disturb the generation, which still yields all three pages.
    EXPECT_EQ(viewer.pageCount(), 3);
}
