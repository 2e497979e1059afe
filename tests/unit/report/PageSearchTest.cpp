// Search across the pages: the hits, moving round them, and the viewer
// keeping them as the pages come.

#include "ReportFixture.h"

#include "platform/report/PageSearch.h"
#include "platform/report/ReportViewer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// 150 rows "row 1".."row 150", 52 to a page: 3 pages. "row 5" is in
// "row 5" and "row 50".."row 52" on page 1, "row 53".."row 59" on page 2.
struct ThreePages
{
    Report report;
    std::unique_ptr<MemoryPipeline> rows = numberedRows(150);
    ThreePages()
    {
        setUpPage(report);
        report.setPipeline(rows.get());
        report.detail().setHeightMm(5);
        addField(report.detail(), "name", "NAME", 0);
    }
};

} // namespace

TEST(PageSearch, FindsEveryHitOnEveryPageAndMovesRoundThem)
{
    ThreePages fixture;
    const auto pages = generatePages(fixture.report);
    ASSERT_EQ(pages.size(), 3u);

    PageSearch search;
    search.setText(QStringLiteral("ROW 5")); // case does not count
    search.addPage(*pages[0]);
    EXPECT_EQ(search.count(), 4);
    search.addPage(*pages[1]);
    search.addPage(*pages[2]);
    search.addPage(*pages[1]); // already read: not counted twice
    EXPECT_EQ(search.count(), 11);
    EXPECT_EQ(search.hitsOnPage(1), std::make_pair(0, 4));
    EXPECT_EQ(search.hitsOnPage(2), std::make_pair(4, 11));
    EXPECT_EQ(search.hitsOnPage(3), std::make_pair(11, 11));
    // In reading order, each marked where its text is printed.
    const auto rows = pages[0]->itemsFrom(QStringLiteral("name"));
    EXPECT_EQ(search.hits()[1].rectMm, rows[49]->drawnRect()) << "row 50";
    EXPECT_LT(search.hits()[1].rectMm.width(), 30.0) << "the text, not the whole field";

    struct Step
    {
        const char* what;
        bool forward;
        int from;
        int current;
    } steps[] = {
        // With no current hit: from the page on screen.
        {"next from page 2", true, 2, 4},
        {"next", true, 1, 5}, // the page on screen no longer counts
        {"previous", false, 1, 4},
        {"previous", false, 1, 3},
    };
    for (const Step& s : steps) {
        const SearchHit* hit = s.forward ? search.next(s.from) : search.previous(s.from);
        ASSERT_NE(hit, nullptr) << s.what;
        EXPECT_EQ(search.current(), s.current) << s.what;
        EXPECT_EQ(hit->page, s.current < 4 ? 1 : 2) << s.what;
    }

    // Round the ends, both ways.
    search.setText(QStringLiteral("row 5"));
    EXPECT_EQ(search.current(), -1) << "a new word has no current hit";
    search.next(3); // nothing on or after page 3: the first one
    EXPECT_EQ(search.current(), 0);
    search.previous(3);
    EXPECT_EQ(search.current(), 10);
    search.next(3);
    EXPECT_EQ(search.current(), 0);

    search.setText(QStringLiteral("no such row"));
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(search.next(1), nullptr);
    search.setText(QStringLiteral("row 5"));
    search.previous(2);
    EXPECT_EQ(search.current(), 10) << "the last one on or before page 2";

    search.setText({});
    EXPECT_EQ(search.count(), 0) << "an empty word finds nothing";
}

TEST(PageSearch, IgnoresCaseAndAccents)
{
    struct Case
    {
        const char* text;
        const char* word;
        bool found;
    } cases[] = {
        {"Devoluções de Vendas", "devolucoes", true},
        {"DEVOLUCOES", "Devoluções", true},
        {"Ação", "acao", true},
        {"Devolução", "devolucoes", false},
        {"Receita Líquida", "LIQUIDA", true},
        {"Straße", "strasse", false}, // folded letter by letter, never one into two
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageSearch::fold(QString::fromUtf8(c.text))
                      .contains(PageSearch::fold(QString::fromUtf8(c.word))),
                  c.found)
            << c.text << " / " << c.word;
}

// The word is typed before the pages come: the hits grow with every page
// the viewer receives, and a new generation starts them again.
TEST(PageSearch, TheViewerCountsAgainAsThePagesCome)
{
    ThreePages fixture;
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&fixture.report);
    viewer.setSearchText(QStringLiteral("row 5"));
    std::vector<std::pair<int, int>> seen; // pages, hits
    QObject::connect(&viewer, &ReportViewer::pagesAdded,
                     [&](int pages) { seen.emplace_back(pages, viewer.search().count()); });
    viewer.generate();
    const std::vector<std::pair<int, int>> expected{{1, 4}, {2, 11}, {3, 11}};
    EXPECT_EQ(seen, expected);

    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(viewer.findNext());
    EXPECT_EQ(viewer.absolutePageNo(), 2) << "the fifth hit is on page 2";
    EXPECT_EQ(viewer.search().current(), 4);

    seen.clear();
    viewer.generate();
    EXPECT_EQ(seen, expected) << "a new generation counts from nothing";
    EXPECT_EQ(viewer.search().current(), -1);
}
