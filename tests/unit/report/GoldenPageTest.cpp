// A small layout with every kind of item, compared page by page with the
// expected display lists in tests/golden/report. When a change of the
// output is intended, rewrite them:
//
//   LIRVA_UPDATE_GOLDEN=1 ./report_tests --gtest_filter='GoldenPages.*'
//
// That run writes the files and fails, so it cannot pass by mistake; look
// at the change, then run again without the variable.

#include "ReportFixture.h"

#include "platform/report/CheckBoxItem.h"
#include "platform/report/ImageItem.h"
#include "platform/report/Memo.h"
#include "platform/report/Rule.h"
#include "platform/report/Shape.h"
#include "platform/report/SubReport.h"
#include "platform/report/SumField.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// The path is built from LIRVA_SOURCE_DIR, so golden files are read from and written to the source
// tree rather than the build directory.
QString goldenPath(const QString& name)
{
    return QStringLiteral(LIRVA_SOURCE_DIR "/tests/golden/report/") + name;
}

// This works in two modes. With LIRVA_UPDATE_GOLDEN set, it writes the actual text and always
// fails. Without it, it reads the file and compares line by line, stopping at the first line that
// differs.
void compareWithGolden(const QString& name, const QString& actual)
{
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIsSet("LIRVA_UPDATE_GOLDEN")) {
        // Truncate, so that shorter output leaves no tail of the old file behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Checks that every byte of the UTF-8 text was written.
        ASSERT_EQ(file.write(actual.toUtf8()), actual.toUtf8().size());
        // An update run never passes: what it wrote is to be looked at and
        // committed, and the comparison runs again without the variable.
        FAIL() << "rewrote the golden file " << name.toStdString()
               << " (LIRVA_UPDATE_GOLDEN is set); check it and run again without it";
    }
    // A missing file fails here with its name; an update run creates it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    // Splitting on '\n' lets a failure name the 1-based line where the first difference is,
    // instead of dumping both whole pages.
    const QStringList want = expected.split('\n');
    const QStringList got = actual.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        // When one side runs out, the other side's extra line is compared with "<nothing>", so a
        // length mismatch shows at the first line one side lacks.
        const QString w = i < want.size() ? want[i] : QStringLiteral("<nothing>");
        const QString g = i < got.size() ? got[i] : QStringLiteral("<nothing>");
        ASSERT_EQ(g, w) << name.toStdString() << " line " << i + 1;
    }
}

} // namespace

// The layout has a page header with a picture, a filled box, a centred code label and a ticked
// check box. An outer group header draws a rule, and the detail holds a wrapping memo, a dotted
// vertical rule and a label below them. The outer footer holds a sub-report with titles, key
// groups, suppressed keys, formatted values and subtotals. It must give exactly two pages, and
// each page is compared with its own golden file.
TEST(GoldenPages, EveryKindOfItem)
{
    Report report;
    setUpPage(report);
    // A single main row means the detail and the outer footer print once; the sub-report's rows
    // are what fill the pages.
    auto single = numberedRows(1);
    report.setPipeline(single.get());

    Band& header = report.pageHeader();
    header.setHeightMm(24);
    // A 4 by 2 pixel picture filled with one colour, placed in a 30 by 12 mm frame.
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    auto& image = header.add<ImageItem>("logo");
    image.setGeometryMm(0, 5, 30, 12);
    image.setPicture(logo);
    auto& box = header.add<Shape>("codeBox");
    box.setGeometryMm(160, 18, 30, 5);
    box.setColor(QColor(201, 201, 201));
    box.setOutlineColor(QColor());
    auto& code = addLabel(header, "code", "CTB003", 160, 18.5, 30);
    code.setFont(reportFont(10, true));
    code.setAlignment(Qt::AlignHCenter);
    header.add<CheckBoxItem>("tick").setGeometryMm(40, 18, 3, 3);
    // findItem returns the base item type, so the pointer is cast back to set the check mark on
    // the item added just above.
    static_cast<CheckBoxItem*>(header.findItem("tick"))->setChecked(true);

    Group& outer = report.addGroup("outer");
    outer.header().setHeightMm(2);
    outer.header().add<Rule>("outerRule").setGeometryMm(0, 1, 190, 0);
    Band& detail = report.detail();
    detail.setHeightMm(12);
    auto& memo = detail.add<Memo>("memo");
    memo.setGeometryMm(0, 0, 40, 4);
    memo.setFont(reportFont(8, false, true));
    // The text is much wider than the 40 mm frame, so it wraps between words, stretches the 12 mm
    // detail band and pushes "afterMemo" down.
    memo.setText("Um texto longo que quebra entre as palavras e estica a faixa");
    auto& dotted = detail.add<Rule>("column", Rule::Orientation::Vertical);
    dotted.setGeometryMm(45, 0, 0, 10);
    dotted.setStyle(Rule::Style::Dotted);
    addLabel(detail, "afterMemo", "Depois", 0, 5);

    auto& list = outer.footer().add<SubReport>("list");
    list.setGeometryMm(0, 1, 190, 4);
    outer.footer().setHeightMm(6);
    // 70 child rows with a key changing every 20 rows give groups of 20, 20, 20 and 10.
    auto child = numberedRows(70, 20);
    ReportBody& body = list.childReport();
    body.setPipeline(child.get());
    // The "titles" group has no break field, so its header works as column titles for the whole
    // list.
    Group& titles = body.addGroup("titles");
    titles.header().setHeightMm(5);
    addLabel(titles.header(), "titles", "TITULOS", 0).setFont(reportFont(7, true));
    Group& byKey = body.addGroup("byKey");
    byKey.setBreakField("KEY");
    body.detail().setHeightMm(4);
    // The key prints only on the first row of each run of equal keys.
    addField(body.detail(), "key", "KEY", 0).setSuppressRepeatedValues(true);
    addField(body.detail(), "name", "NAME", 10);
    auto& value = addField(body.detail(), "value", "VALUE", 60);
    value.setDisplayFormat("##,#0.00");
    value.setAlignment(Qt::AlignRight);
    byKey.footer().setHeightMm(4);
    auto& subtotal = byKey.footer().add<SumField>("subtotal", "VALUE");
    subtotal.setGeometryMm(60, 0, 30, 4);
    // The subtotal restarts at each byKey break, so each footer shows only its own group's sum.
    subtotal.setResetGroup(&byKey);
    subtotal.setDisplayFormat("#,0;-#,0");
    subtotal.setAlignment(Qt::AlignRight);
    subtotal.setFont(reportFont(7, true));

    auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 2u);
    // Each page is compared with its own file, named by page number: every_item_page1.txt and
    // every_item_page2.txt.
    for (const auto& page : pages)
        compareWithGolden(QStringLiteral("every_item_page%1.txt").arg(page->number),
                          page->describe());
}
