// Page generation, checked on the display lists.

#include "ReportFixture.h"

#include "platform/report/Memo.h"
#include "platform/report/ReportError.h"
#include "platform/report/Rule.h"
#include "platform/report/SubReport.h"
#include "platform/report/SumField.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Each test gets a fresh Report with the standard page from setUpPage; the constants BodyTop and
// FooterTop used below describe that page.
class Pagination : public ::testing::Test
{
protected:
    void SetUp() override { setUpPage(report); }

    // A detail line of 5 mm per row: 262 / 5 = 52 lines per page.
    void detailRows(int count, int groupSize = 1000000)
    {
        // The pipeline is kept in a member because the report holds only a raw pointer to it, and
        // it must outlive generatePages.
        rows = numberedRows(count, groupSize);
        report.setPipeline(rows.get());
        report.detail().setHeightMm(5.0);
        addField(report.detail(), "name", "NAME", 0);
    }

    // Names are joined in page order, so a row printed twice or skipped shows up when compared
    // with expectedNames.
    QStringList allNames(const std::vector<std::shared_ptr<const Page>>& pages)
    {
        QStringList names;
        for (const auto& page : pages)
            names += textsFrom(*page, "name");
        return names;
    }

    Report report;
    std::unique_ptr<MemoryPipeline> rows;
};

// Builds "row from" through "row to", with both ends included.
QStringList expectedNames(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("row %1").arg(i);
    return names;
}

} // namespace

// 120 rows at 52 per page give pages of 52, 52 and 16 rows.
TEST_F(Pagination, HeaderAndFooterOnEveryPageAndEveryRowOnce)
{
    detailRows(120);
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(report.pageCount(), 3);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = *pages[i];
        const QString number = QString::number(i + 1);
        EXPECT_EQ(page.number, int(i + 1));
        EXPECT_EQ(textsFrom(page, "header"), QStringList{"HEADER"});
        EXPECT_EQ(textsFrom(page, "headerPage"), QStringList{number});
        EXPECT_EQ(textsFrom(page, "footerPage"), QStringList{number});
        // The footer sits at the same top on every page, including the last, which is only partly
        // filled.
        EXPECT_DOUBLE_EQ(topOf(page, "footer"), FooterTop);
        EXPECT_DOUBLE_EQ(topOf(page, "name"), BodyTop);
        // Nothing of the body reaches into the footer.
        for (const auto* line : page.itemsFrom("name"))
            EXPECT_LE(line->rect.top() + 5.0, FooterTop + 1e-6);
    }
    EXPECT_EQ(textsFrom(*pages[0], "name").size(), 52);
    // 120 - 2 * 52 = 16 rows are left for the last page.
    EXPECT_EQ(textsFrom(*pages[2], "name").size(), 16);
    EXPECT_EQ(allNames(pages), expectedNames(1, 120));
}

// With no rows there is still one page, carrying the page header, the footer and the summary.
TEST_F(Pagination, EmptyMainReportPrintsOnePageWithHeaderAndFooter)
{
    detailRows(0);
    addLabel(report.summary(), "summaryText", "END", 0);
    report.summary().setHeightMm(5);
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textsFrom(*pages[0], "header"), QStringList{"HEADER"});
    EXPECT_EQ(textsFrom(*pages[0], "summaryText"), QStringList{"END"});
    EXPECT_TRUE(textsFrom(*pages[0], "name").isEmpty());
}

// A band that starts a new page does so after content, never leaving an
// empty page before it.
TEST(PaginationNewPage, BandThatStartsANewPageSkipsOnlyAPageWithContent)
{
    // With 3 rows, the summary goes to a second page. With 0 rows, page 1 has no content yet, so
    // the summary stays there. Either way it prints at the body top.
    for (const int count : {3, 0}) {
        SCOPED_TRACE(count);
        Report local;
        setUpPage(local);
        const auto data = numberedRows(count);
        local.setPipeline(data.get());
        local.detail().setHeightMm(5.0);
        addField(local.detail(), "name", "NAME", 0);
        addLabel(local.summary(), "summaryText", "END", 0);
        local.summary().setHeightMm(5);
        local.summary().setStartsNewPage(true);
        const auto pages = generatePages(local);
        ASSERT_EQ(pages.size(), count ? 2u : 1u);
        EXPECT_EQ(textsFrom(*pages.back(), "summaryText"), QStringList{"END"});
        EXPECT_DOUBLE_EQ(topOf(*pages.back(), "summaryText"), BodyTop);
        EXPECT_EQ(textsFrom(*pages.front(), "name").size(), count);
    }
}

TEST_F(Pagination, GroupHeaderReprintedOnEachFurtherPage)
{
    // Groups of 60 rows: every group runs onto a second page.
    detailRows(120, 60);
    Group& group = report.addGroup("byKey");
    group.setBreakField("KEY");
    group.header().setHeightMm(5);
    addField(group.header(), "groupTitle", "KEY", 0);
    group.footer().setHeightMm(5);
    addLabel(group.footer(), "groupEnd", "END", 0);

    auto pages = generatePages(report);
    // Only a lower bound is checked, because group headers and footers add lines beyond the 120
    // rows.
    ASSERT_GE(pages.size(), 3u);
    // Page 1: group 1 starts; page 2: group 1 continues with its header
    // reprinted at the top of the body, then group 2 starts.
    EXPECT_EQ(textsFrom(*pages[0], "groupTitle"), QStringList{"1"});
    EXPECT_EQ(textsFrom(*pages[1], "groupTitle"), (QStringList{"1", "2"}));
    // The text filter "1" picks the reprinted header of group 1, not the new header of group 2.
    EXPECT_DOUBLE_EQ(topOf(*pages[1], "groupTitle", "1"), BodyTop);
    EXPECT_DOUBLE_EQ(topOf(*pages[1], "name"), BodyTop + 5.0);
    EXPECT_EQ(allNames(pages), expectedNames(1, 120));

    // With reprinting off, page 2 starts straight with group 1's remaining rows, and only group
    // 2's header appears.
    group.setReprintHeaderOnNewPage(false);
    pages = generatePages(report);
    EXPECT_EQ(textsFrom(*pages[1], "groupTitle"), QStringList{"2"});
    EXPECT_DOUBLE_EQ(topOf(*pages[1], "name"), BodyTop);
}

// Group 1 takes 31 lines, or 155 mm, on page 1, which leaves 262 - 155 = 107 mm. Group 2 needs
// another 155 mm, so it moves whole to page 2.
TEST_F(Pagination, KeepTogetherMovesAGroupThatFitsOnAnEmptyPage)
{
    // Groups of 30 lines (+ header): the second group does not fit under
    // the first on page 1 and moves whole to page 2.
    detailRows(60, 30);
    Group& group = report.addGroup("byKey");
    group.setBreakField("KEY");
    group.setKeepTogether(true);
    group.header().setHeightMm(5);
    addField(group.header(), "groupTitle", "KEY", 0);

    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(textsFrom(*pages[0], "name"), expectedNames(1, 30));
    EXPECT_EQ(textsFrom(*pages[1], "groupTitle"), QStringList{"2"});
    EXPECT_EQ(textsFrom(*pages[1], "name"), expectedNames(31, 60));
}

TEST_F(Pagination, ChildReportFlowsAcrossPagesAndPushesItemsDown)
{
    // Main report: one record; a group without a break field whose header
    // is a rule reprinted on each page; its footer holds a child list of
    // 80 lines with its own column titles, and a label below the list.
    auto single = numberedRows(1);
    report.setPipeline(single.get());
    Group& outer = report.addGroup("outer");
    outer.header().setHeightMm(2);
    outer.header().add<Rule>("outerRule").setGeometryMm(0, 1, 190, 0);
    report.detail().setHeightMm(10);
    addLabel(report.detail(), "statement", "STATEMENT", 0);

    Band& footer = outer.footer();
    footer.setHeightMm(20);
    auto& list = footer.add<SubReport>("list");
    list.setGeometryMm(5, 2, 180, 5);
    auto& after = addLabel(footer, "after", "AFTER", 0, 10);
    (void)after;

    auto child = numberedRows(80);
    ReportBody& body = list.childReport();
    body.setPipeline(child.get());
    Group& titles = body.addGroup("titles");
    titles.header().setHeightMm(6);
    addLabel(titles.header(), "columnTitles", "TITLES", 0);
    body.detail().setHeightMm(5);
    addField(body.detail(), "childName", "NAME", 0);
    body.summary().setHeightMm(5);
    addLabel(body.summary(), "childTotal", "TOTAL", 0);

    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 2u);
    const Page& first = *pages[0];
    const Page& second = *pages[1];

    // Page 1: rule, statement, then the list from the footer's top + 2 mm.
    EXPECT_DOUBLE_EQ(topOf(first, "statement"), BodyTop + 2);
    // Outer header 2 mm, detail 10 mm, then the sub-report's own 2 mm offset inside the footer.
    const double listTop = BodyTop + 2 + 10 + 2;
    EXPECT_DOUBLE_EQ(topOf(first, "columnTitles"), listTop);
    EXPECT_DOUBLE_EQ(topOf(first, "childName"), listTop + 6);
    // The child's items are placed from the sub-report's left edge.
    EXPECT_DOUBLE_EQ(first.itemsFrom("childName").front()->rect.left(), Top + 5);

    // Page 2: the outer rule, then the list's titles, then the rest.
    EXPECT_EQ(second.itemsFrom("outerRule").size(), 1u);
    EXPECT_EQ(textsFrom(second, "columnTitles"), QStringList{"TITLES"});
    EXPECT_DOUBLE_EQ(topOf(second, "columnTitles"), BodyTop + 2);
    // Joining both pages' child lines must give rows 1 to 80 once each, in order.
    QStringList names = textsFrom(first, "childName") + textsFrom(second, "childName");
    EXPECT_EQ(names, expectedNames(1, 80));

    // The label below the list follows the list's summary on page 2.
    const double totalTop = topOf(second, "childTotal");
    ASSERT_GT(totalTop, 0);
    EXPECT_TRUE(textsFrom(first, "after").isEmpty());
    // The list ends 5 mm after its summary's top; the label stood 3 mm
    // below the sub-report's frame (10 - (2 + 5)).
    EXPECT_DOUBLE_EQ(topOf(second, "after"), totalTop + 5 + 3);
}

TEST_F(Pagination, EmptyChildReportPrintsNothing)
{
    auto single = numberedRows(1);
    report.setPipeline(single.get());
    report.detail().setHeightMm(10);
    auto& list = report.detail().add<SubReport>("list");
    list.setGeometryMm(0, 0, 180, 5);
    auto& below = addLabel(report.detail(), "below", "BELOW", 0, 6);
    (void)below;
    // An empty pipeline with only a NAME column: the child report has no rows to print.
    MemoryPipeline empty({"NAME"}, {});
    list.childReport().setPipeline(&empty);
    Group& titles = list.childReport().addGroup("titles");
    titles.header().setHeightMm(6);
    addLabel(titles.header(), "columnTitles", "TITLES", 0);
    list.childReport().summary().setHeightMm(5);
    addLabel(list.childReport().summary(), "childTotal", "TOTAL", 0);

    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(textsFrom(*pages[0], "columnTitles").isEmpty());
    EXPECT_TRUE(textsFrom(*pages[0], "childTotal").isEmpty());
    // The list took no room: the label keeps its distance from the frame.
    EXPECT_DOUBLE_EQ(topOf(*pages[0], "below"), BodyTop + 1);
}

TEST_F(Pagination, MemoStretchesItsBandAndMovesItemsBelow)
{
    // Three rows: a short one, a middle one of 40 repeated words that must wrap, and a short one.
    MemoryPipeline data({"TEXT"},
                        {{Variant::fromString("short")},
                         {Variant::fromString(QString("palavra ").repeated(40).toStdString())},
                         {Variant::fromString("last")}});
    report.setPipeline(&data);
    report.detail().setHeightMm(5);
    auto& memo = report.detail().add<Memo>("memo");
    memo.setField("TEXT");
    memo.setGeometryMm(0, 0, 40, 4);
    memo.setFont(reportFont(8));
    // The label sits at 4.5 mm, just below the memo's 4 mm frame, so it is one of the items the
    // stretch pushes down.
    addLabel(report.detail(), "below", "x", 50, 4.5, 10, 0.5);

    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 1u);
    const auto lines = pages[0]->itemsFrom("memo");
    // Row 1 one line, row 2 many lines wrapped between words, row 3 one.
    ASSERT_GT(lines.size(), 6u);
    for (const auto* line : lines) {
        EXPECT_FALSE(line->text.startsWith(' '));
        EXPECT_TRUE(line->text == "short" || line->text == "last" ||
                    line->text.split(' ').filter("palavra").size() == line->text.split(' ').size())
            << line->text.toStdString();
    }
    // lines[0] is "short", and lines[1] and lines[2] are the first two lines of the long text, so
    // their gap is the memo's line spacing.
    const double spacing = lines[2]->rect.top() - lines[1]->rect.top();
    // The two short rows are taken away, leaving the long text's line count.
    const int longLines = int(lines.size()) - 2;
    // The stretch is the long text's height minus the 4 mm frame. For example, 10 lines at 3.5 mm
    // give 35 - 4 = 31 mm.
    const double grown = longLines * spacing - 4.0;
    // The third row starts where the stretched second band ends.
    EXPECT_NEAR(topOf(*pages[0], "memo", "last"), BodyTop + 5 + 5 + grown, 1e-6);
    // The label below the memo moved down as far as the memo grew.
    const auto below = pages[0]->itemsFrom("below");
    ASSERT_EQ(below.size(), 3u);
    // below[1] is the label from row 2, the stretched row.
    EXPECT_NEAR(below[1]->rect.top(), BodyTop + 5 + 4.5 + grown, 1e-6);
}

TEST_F(Pagination, HiddenBandsTakeNoSpaceAndItemsMoveAtRunTime)
{
    detailRows(2);
    // With Unit::Inch, the unit-less setters and getters work in inches, while geometryMm stays in
    // millimetres.
    report.setUnit(Unit::Inch);
    report.title().setHeightMm(20);
    addLabel(report.title(), "title", "TITLE", 0);
    auto& name = static_cast<DataText&>(*report.detail().findItem("name"));
    auto& hidden = addField(report.detail(), "hidden", "KEY", 100);

    report.title().setVisible(false);
    hidden.setVisible(false);
    name.setLeft(1.0);              // inches
    // 0.5 in * 25.4 = 12.7 mm per detail band.
    report.detail().setHeight(0.5); // inches: 12.7 mm
    EXPECT_DOUBLE_EQ(name.left(), 1.0);
    EXPECT_DOUBLE_EQ(name.geometryMm().left(), 25.4);

    const auto pages = generatePages(report);
    const Page& page = *pages[0];
    EXPECT_TRUE(textsFrom(page, "title").isEmpty());
    EXPECT_TRUE(textsFrom(page, "hidden").isEmpty());
    const auto names = page.itemsFrom("name");
    ASSERT_EQ(names.size(), 2u);
    // The hidden title band takes no height, so the first row starts at the body top.
    EXPECT_DOUBLE_EQ(names[0]->rect.top(), BodyTop);
    EXPECT_DOUBLE_EQ(names[0]->rect.left(), Top + 25.4);
    EXPECT_DOUBLE_EQ(names[1]->rect.top(), BodyTop + 12.7);
}

TEST_F(Pagination, SumsRestartPerGroupAndSuppressRepeatedValues)
{
    // Cost objects 1 (3 lines), 2 (2 lines); the group header is empty.
    MemoryPipeline data({"OBJ", "VALUE"}, {{Variant::fromInt(1), Variant::fromDouble(10.5)},
                                           {Variant::fromInt(1), Variant::fromDouble(20)},
                                           {Variant::fromInt(1), Variant::null()},
                                           {Variant::fromInt(2), Variant::fromDouble(1000)},
                                           {Variant::fromInt(2), Variant::fromDouble(234.56)}});
    report.setPipeline(&data);
    Group& group = report.addGroup("byObject");
    group.setBreakField("OBJ");
    report.detail().setHeightMm(4);
    addField(report.detail(), "obj", "OBJ", 0).setSuppressRepeatedValues(true);
    addField(report.detail(), "value", "VALUE", 40).setDisplayFormat("##,#0.00");
    group.footer().setHeightMm(4);
    auto& subtotal = group.footer().add<SumField>("subtotal", "VALUE");
    subtotal.setGeometryMm(40, 0, 30, 4);
    subtotal.setResetGroup(&group);
    subtotal.setDisplayFormat("##,#0.00");
    report.summary().setHeightMm(4);
    auto& total = report.summary().add<SumField>("total", "VALUE");
    total.setGeometryMm(40, 0, 30, 4);
    total.setDisplayFormat("##,#0.00");

    const auto pages = generatePages(report);
    const Page& page = *pages[0];
    EXPECT_EQ(textsFrom(page, "obj"), (QStringList{"1", "2"}));
    // Three 4 mm rows, then the 4 mm group footer. The empty group header adds nothing before the
    // next group.
    EXPECT_DOUBLE_EQ(topOf(page, "obj", "2"), BodyTop + 3 * 4 + 4);
    // The null VALUE prints nothing, which leaves four texts for five rows.
    EXPECT_EQ(textsFrom(page, "value"), (QStringList{"10,50", "20,00", "1.000,00", "234,56"}));
    // The null adds nothing: 10.5 + 20 = 30.50 and 1000 + 234.56 = 1234.56. The summary total is
    // 1265.06.
    EXPECT_EQ(textsFrom(page, "subtotal"), (QStringList{"30,50", "1.234,56"}));
    EXPECT_EQ(textsFrom(page, "total"), QStringList{"1.265,06"});
}

// Zero prints blank in both fields. With "##,#0", 1234.5 rounds half away from zero to "1.235";
// the plain field keeps every decimal, giving "1234,5".
TEST_F(Pagination, BlankWhenZeroAndPlainNumbers)
{
    MemoryPipeline data({"QTY"}, {{Variant::fromDouble(0)}, {Variant::fromDouble(1234.5)}});
    report.setPipeline(&data);
    report.detail().setHeightMm(4);
    auto& formatted = addField(report.detail(), "qty", "QTY", 0);
    formatted.setDisplayFormat("##,#0");
    formatted.setBlankWhenZero(true);
    addField(report.detail(), "plain", "QTY", 40).setBlankWhenZero(true);
    const auto pages = generatePages(report);
    EXPECT_EQ(textsFrom(*pages[0], "qty"), QStringList{"1.235"});
    EXPECT_EQ(textsFrom(*pages[0], "plain"), QStringList{"1234,5"});
}

TEST_F(Pagination, BandEventsSeeTheRowBeingPrinted)
{
    // detailRows(5, 2) changes the key every 2 rows, giving groups rows 1-2, rows 3-4 and row 5.
    detailRows(5, 2); // groups: rows 1-2, 3-4, 5
    Group& group = report.addGroup("byKey");
    group.setBreakField("KEY");
    group.header().setHeightMm(1);
    group.footer().setHeightMm(1);
    QStringList seen;
    auto record = [&](const char* what) {
        return [&seen, what, this](Band&) {
            // The field is read from the pipeline when the event fires. A footer therefore sees
            // the last row of its own group, and the summary sees the final row.
            seen << QString("%1:%2").arg(what,
                                         QString::fromStdString(rows->fieldValue("NAME").text()));
        };
    };
    group.header().beforePrint = record("H");
    report.detail().beforePrint = record("D");
    group.footer().beforePrint = record("F");
    report.summary().beforePrint = record("S");
    int reportEvents = 0;
    // The report-level event fires once per generation, not once per page or per row.
    report.beforePrint = [&](Report&) { ++reportEvents; };

    generatePages(report);
    EXPECT_EQ(reportEvents, 1);
    EXPECT_EQ(seen,
              (QStringList{"H:row 1", "D:row 1", "D:row 2", "F:row 2", "H:row 3", "D:row 3",
                           "D:row 4", "F:row 4", "H:row 5", "D:row 5", "F:row 5", "S:row 5"}));
}

TEST_F(Pagination, BandEventCanResizeAndHideBeforePrinting)
{
    detailRows(3);
    report.summary().setHeightMm(4);
    addLabel(report.summary(), "sum", "SUM", 0);
    Band& closing = report.addGroup("closing").footer();
    closing.setHeightMm(20);
    // A height set in beforePrint applies to that printing: the closing footer takes 2 mm, not 20.
    closing.beforePrint = [](Band& band) { band.setHeightMm(2); };
    report.detail().beforePrint = [this](Band& band) {
        // Hiding the item for row 2 leaves the band's height in place, so "sum" is still at 3 * 5
        // + 2 mm.
        band.findItem("name")->setVisible(rows->fieldValue("NAME").text() != "row 2");
    };
    const auto pages = generatePages(report);
    EXPECT_EQ(textsFrom(*pages[0], "name"), (QStringList{"row 1", "row 3"}));
    EXPECT_DOUBLE_EQ(topOf(*pages[0], "sum"), BodyTop + 3 * 5 + 2);
}

TEST_F(Pagination, FieldOfAnotherPipelinePrintsItsFirstRow)
{
    detailRows(2);
    auto other = numberedRows(3);
    // The other pipeline is moved to row 2 beforehand, yet both detail rows print "row 1".
    other->setCurrentRow(2);
    addField(report.detail(), "other", "NAME", 60).setPipeline(other.get());
    const auto pages = generatePages(report);
    EXPECT_EQ(textsFrom(*pages[0], "other"), (QStringList{"row 1", "row 1"}));
}

TEST_F(Pagination, UnknownFieldIsAnError)
{
    detailRows(2);
    addField(report.detail(), "wrong", "NO_SUCH_FIELD", 60);
    ScreenDevice device;
    bool cancelled = false;
    // jobFinished(false) reports that the job did not complete; generate then throws ReportError
    // for the unknown field name.
    QObject::connect(&device, &ScreenDevice::jobFinished,
                     [&](bool complete) { cancelled = !complete; });
    EXPECT_THROW(report.generate(device), ReportError);
    EXPECT_TRUE(cancelled);
}

TEST_F(Pagination, PageCountAndPrintDate)
{
    // 60 rows need 2 pages, and the page-N-of-M text must know that total on page 1 already.
    detailRows(60);
    auto& of = report.pageFooter().add<SystemVariable>("of", SystemVariable::Kind::PageNofM);
    of.setGeometryMm(100, 0, 40, 4);
    auto& when =
        report.pageFooter().add<SystemVariable>("when", SystemVariable::Kind::PrintDateTime);
    when.setDisplayFormat("dd/mm/yyyy hh:nn");
    when.setGeometryMm(40, 0, 40, 4);
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(textsFrom(*pages[0], "of"), QStringList{"Página 1 de 2"});
    EXPECT_EQ(textsFrom(*pages[1], "of"), QStringList{"Página 2 de 2"});
    EXPECT_EQ(textsFrom(*pages[1], "when"), QStringList{"06/05/2024 07:08"});
}

TEST_F(Pagination, MemoTallerThanAPageContinuesOnTheNextPages)
{
    QStringList words;
    // The words are zero-padded to three digits ("linha001"), so each is one fixed-width word.
    for (int i = 1; i <= 150; ++i)
        words << QStringLiteral("linha%1").arg(i, 3, 10, QChar(u'0'));
    MemoryPipeline data({"TEXT"}, {{Variant::fromString(words.join(' ').toStdString())}});
    report.setPipeline(&data);
    report.detail().setHeightMm(5);
    auto& memo = report.detail().add<Memo>("memo");
    memo.setField("TEXT");
    memo.setGeometryMm(0, 0, 15, 4); // one word per line
    addLabel(report.detail(), "below", "BELOW", 0, 4.5, 20, 0.5);

    const auto pages = generatePages(report);
    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    for (const auto& page : pages) {
        for (const auto* line : page->itemsFrom("memo")) {
            // No memo line crosses into the page footer on any page.
            EXPECT_LE(line->rect.bottom(), FooterTop + 1e-6);
            printed << line->text;
        }
    }
    EXPECT_EQ(printed, words); // every word once, in order
    // The memo continues at the body top of page 2, with no band offset.
    EXPECT_DOUBLE_EQ(pages[1]->itemsFrom("memo").front()->rect.top(), BodyTop);
    // The label below the memo waits until the memo has finished, on the last page.
    EXPECT_TRUE(textsFrom(*pages[0], "below").isEmpty());
    EXPECT_EQ(textsFrom(*pages.back(), "below"), QStringList{"BELOW"});
}

// A band that starts a page of its own goes to the next page's top after
// anything printed, and stays where it is on a page still empty.
TEST_F(Pagination, ABandThatStartsANewPage)
{
    // This repeats the new-page check: with rows, the summary goes to page 2; with none, it stays
    // on page 1.
    for (const int linhas : {3, 0}) {
        SCOPED_TRACE(linhas);
        Report r;
        setUpPage(r);
        auto dados = numberedRows(linhas, 1000000);
        r.setPipeline(dados.get());
        r.detail().setHeightMm(5.0);
        addField(r.detail(), "name", "NAME", 0);
        addLabel(r.summary(), "summaryText", "END", 0);
        r.summary().setHeightMm(5);
        r.summary().setStartsNewPage(true);
        const auto pages = generatePages(r);
        const std::size_t esperadas = linhas > 0 ? 2u : 1u;
        ASSERT_EQ(pages.size(), esperadas);
        EXPECT_EQ(textsFrom(*pages.back(), "summaryText"), QStringList{"END"});
        EXPECT_DOUBLE_EQ(topOf(*pages.back(), "summaryText"), BodyTop);
        EXPECT_EQ(textsFrom(*pages.front(), "name").size(), linhas);
    }
}
