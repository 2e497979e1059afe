// The file and printer devices, checked on the files they write.

#include "PdfCheck.h"
#include "ReportFixture.h"

#include "platform/report/PdfDevice.h"
#include "platform/report/PdfFinish.h"
#include "platform/report/ReportError.h"
#include "platform/report/Rule.h"

#include "RunProgram.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Runs an external PDF tool and returns its output. On a nonzero exit it returns a marker text
// holding the tool's error instead of throwing, so a check that searches the output fails and
// shows the reason.
QString run(const QString& program, const QStringList& arguments)
{
    lirva::test::ProgramOptions options;
    options.mergeErrors = false;
    const lirva::test::ProgramRun r = lirva::test::runProgram(program, arguments, options);
    if (r.status != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, r.err);
    return r.out;
}

class Devices : public ::testing::Test
{
protected:
    // Every test starts from this setup: 70 numbered rows, a 5 mm detail band, a right-aligned
    // page title above a rule instead of the page header's own "header" item, and the PDF file
    // device with no print dialog.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setUpPage(report);
        report.pageHeader().findItem("header")->setVisible(false);
        auto& title = addLabel(report.pageHeader(), "title",
                               "Demonstrativo do Resultado do Exercício", 60, 0, 130, 8);
        title.setFont(reportFont(14, true));
        title.setAlignment(Qt::AlignRight);
        report.pageHeader().add<Rule>("rule").setGeometryMm(0, 9, 190, 0);
        rows = numberedRows(70);
        report.setPipeline(rows.get());
        report.detail().setHeightMm(5);
        addField(report.detail(), "name", "NAME", 0);
        auto& value = addField(report.detail(), "value", "VALUE", 100);
        // The value column uses Brazilian separators, so amounts appear as 1.234,00.
        value.setDisplayFormat("##,#0.00");
        value.setAlignment(Qt::AlignRight);
        report.setDeviceType("PDFFile");
        report.setShowPrintDialog(false);
    }

    // A printer that prints to a file stands in for a real one: the report
    // goes to it, set to print page 2 only into printed.pdf.
    QString printSecondPageTo(QPrinter& printer)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath("printed.pdf");
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        // The report keeps a pointer to the printer, so the printer must outlive print(); the
        // tests pass one that lives in their own scope.
        report.setPrinter(&printer);
        report.setDeviceType("Printer");
        return file;
    }

    QTemporaryDir dir;
    Report report;
    std::unique_ptr<MemoryPipeline> rows;
};

} // namespace

TEST_F(Devices, PdfTextIsSearchableWithArialEmbedded)
{
    const QString file = dir.filePath("report.pdf");
    report.setTextFileName(file);
    EXPECT_TRUE(report.print());

    // simplified() collapses each run of whitespace, including line breaks, to one space, so a
    // title the tool splits across lines still matches.
    const QString text = run("pdftotext", {file, "-"}).simplified();
    EXPECT_TRUE(text.contains("Demonstrativo do Resultado do Exercício"))
        << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("row 70"));
    EXPECT_TRUE(text.contains("1.234,00") || text.contains("70,00"));
    // Seventy rows of 5 mm each need exactly two pages.
    EXPECT_EQ(run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+2")), true);

    // "Arial" is served by its metric-compatible Liberation Sans, embedded.
    const QString fonts = run("pdffonts", {file});
    // pdffonts prints one table row per font. A LiberationSans row with more than four columns
    // that include "yes" counts as embedded, and the last such row decides.
    const auto lines = fonts.split('\n');
    bool liberationEmbedded = false;
    for (const QString& line : lines)
        if (line.contains("LiberationSans")) {
            const auto columns = line.split(' ', Qt::SkipEmptyParts);
            liberationEmbedded = columns.size() > 4 && columns.contains("yes");
        }
    EXPECT_TRUE(liberationEmbedded) << fonts.toStdString();
    EXPECT_TRUE(lirva::test::pdfChecks(file));
}

namespace {

// Rows in groups of 17 under a title: the fourth group's header, of no
// height, fits at the foot of page 1 while its first row goes to page 2.
void markParts(Report& report, MemoryPipeline& rows)
{
    // The 6 mm title band carries the level-0 outline entry "Rows" ahead of the groups.
    report.title().setHeightMm(6);
    addLabel(report.title(), "rowsTitle", "Rows", 0);
    report.title().setOutlineTitle("Rows");
    Group& group = report.addGroup("byKey");
    group.setBreakField("KEY");
    // A zero-height group header takes no room on the page. Its beforePrint names the level-1
    // outline entry after the current KEY. The lambda holds rows by reference, so the pipeline
    // must outlive printing.
    group.header().setHeightMm(0);
    group.header().beforePrint = [&rows](Band& band) {
        band.setOutlineTitle("Key " + QString::number(rows.fieldValue("KEY").toDouble()), 1);
    };
}

struct Expected
{
    const char* title;
    int level;
    const char* firstRow; // the part starts where this row prints
};

} // namespace

TEST_F(Devices, PdfOutlineListsEachPartWhereItStarts)
{
    // With groups of 17, keys 1 to 5 start at rows 1, 18, 35, 52 and 69; the last group holds only
    // rows 69 and 70.
    rows = numberedRows(70, 17);
    report.setPipeline(rows.get());
    markParts(report, *rows);
    report.documentInfo().author = QString::fromUtf8("joão");
    report.documentInfo().subject = "Empresa: Demo";
    report.documentInfo().keywords = "DRE; CTB003";
    report.documentInfo().language = "pt-BR";
    // generatePages lays the report out without writing a file, which gives the engine's own row
    // positions to compare against the outline.
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 2u);
    // Where each part begins on the pages the engine made.
    const double sheetPt = 842.0; // A4
    // topOf gives a row's top in millimetres from the page top, or a negative value when the row
    // is not on that page. This is turned into PDF points from the bottom: a top of 25.4 mm
    // becomes 842 - 72 = 770 pt.
    auto placeOf = [&](const QString& row) {
        for (const auto& page : pages)
            if (double top = topOf(*page, "name", row); top >= 0)
                return std::make_pair(page->number, sheetPt - top * 72.0 / 25.4);
        // A row found on no page gives page 0, which no outline entry can match.
        return std::make_pair(0, 0.0);
    };

    const QString file = dir.filePath("outline.pdf");
    report.setTextFileName(file);
    ASSERT_TRUE(report.print());
    ASSERT_TRUE(lirva::test::pdfChecks(file));
    const lirva::test::PdfDocument pdf = lirva::test::readPdf(file);

    const Expected expected[] = {
        {"Rows", 0, nullptr},   {"Key 1", 1, "row 1"},  {"Key 2", 1, "row 18"},
        {"Key 3", 1, "row 35"}, {"Key 4", 1, "row 52"}, {"Key 5", 1, "row 69"},
    };
    ASSERT_EQ(pdf.outline.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& mark = pdf.outline[i];
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(mark.title, expected[i].title);
        EXPECT_EQ(mark.level, expected[i].level);
        // The title entry has no row of its own; it must point at the top of the body on page 1.
        if (!expected[i].firstRow) {
            EXPECT_EQ(mark.page, 1);
            EXPECT_NEAR(mark.topPt, sheetPt - BodyTop * 72.0 / 25.4, 0.1);
            continue;
        }
        const auto [page, topPt] = placeOf(expected[i].firstRow);
        EXPECT_EQ(mark.page, page);
        EXPECT_NEAR(mark.topPt, topPt, 0.1);
    }
    // The fourth group's rows start the second page.
    EXPECT_EQ(pdf.outline[4].page, 2);

    EXPECT_EQ(pdf.title, "Report");
    EXPECT_EQ(pdf.author, QString::fromUtf8("joão"));
    EXPECT_EQ(pdf.subject, "Empresa: Demo");
    EXPECT_EQ(pdf.keywords, "DRE; CTB003");
    EXPECT_EQ(pdf.language, "pt-BR");
    EXPECT_EQ(pdf.pageMode, "UseOutlines");
    EXPECT_EQ(pdf.creator, "LIRVA");
}

TEST_F(Devices, PrintedPdfKeepsTheOutlineOfItsPageRange)
{
    rows = numberedRows(70, 17);
    report.setPipeline(rows.get());
    markParts(report, *rows);
    QPrinter printer(QPrinter::HighResolution);
    const QString file = printSecondPageTo(printer);
    report.documentInfo().language = "pt-BR";
    ASSERT_TRUE(report.print());
    ASSERT_TRUE(lirva::test::pdfChecks(file));
    const lirva::test::PdfDocument pdf = lirva::test::readPdf(file);
    // Only page 2 is printed, so it becomes the file's single page, and only the groups that start
    // on it, keys 4 and 5, keep outline entries.
    EXPECT_EQ(pdf.pages, 1);
    // Only the parts that start on the printed page, which is the file's first.
    ASSERT_EQ(pdf.outline.size(), 2u);
    EXPECT_EQ(pdf.outline[0].title, "Key 4");
    EXPECT_EQ(pdf.outline[1].title, "Key 5");
    EXPECT_EQ(pdf.outline[0].page, 1);
    EXPECT_EQ(pdf.outline[1].page, 1);
    EXPECT_EQ(pdf.title, "Report");
    EXPECT_EQ(pdf.language, "pt-BR");
}

TEST_F(Devices, FailedGenerationLeavesAnExistingFileAlone)
{
    const QString file = dir.filePath("keep.pdf");
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("previous contents");
    }
    report.setTextFileName(file);
    // Throws while the 41st row, whose currentRow is 40, is printed, partway through page 1.
    report.detail().beforePrint = [this](Band&) {
        if (rows->currentRow() == 40)
            throw std::runtime_error("row 41 cannot be read");
    };
    // print() lets the exception through instead of returning false. The file must still hold the
    // earlier bytes, so output must not replace it until generation completes.
    EXPECT_THROW(report.print(), std::runtime_error);
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("previous contents"));
}

TEST_F(Devices, FinishingRefusesWhatIsNoPdfAndAnEntryBeyondTheLastPage)
{
    // Bytes that are not a PDF are refused before any outline entry is looked at.
    EXPECT_THROW(finishPdf("not a PDF at all", {}, {}), ReportError);
    const QString file = dir.filePath("one.pdf");
    rows = numberedRows(3);
    report.setPipeline(rows.get());
    report.setTextFileName(file);
    ASSERT_TRUE(report.print());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray pdf = written.readAll();
    // Three rows fit on one page. The entry with 1 in its page field lies beyond that page and is
    // refused; the entry with 0 is accepted.
    EXPECT_THROW(finishPdf(pdf, {}, {{"beyond", 0, 1, 0.0}}), ReportError);
    EXPECT_NO_THROW(finishPdf(pdf, {}, {{"first", 0, 0, 0.0}}));
}

TEST_F(Devices, PdfFileThatCannotBeCreatedIsAnError)
{
    // A missing folder and an empty file name both raise ReportError. An unknown device type is
    // refused and leaves the previous type, PDFFile, in place.
    report.setTextFileName(dir.filePath("no/such/folder/report.pdf"));
    EXPECT_THROW(report.print(), ReportError);
    report.setTextFileName(QString());
    EXPECT_THROW(report.print(), ReportError);
    EXPECT_THROW(report.setDeviceType("Fax"), ReportError);
    EXPECT_EQ(report.deviceType(), "PDFFile");
}

TEST_F(Devices, PrinterPrintsItsPageRange)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString file = printSecondPageTo(printer);
    EXPECT_TRUE(report.print());
    // The printed file holds only the second page: row 70 is there, and "row 1" followed by a
    // newline, which rows 10 to 19 cannot match, is not.
    EXPECT_TRUE(run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1")));
    EXPECT_TRUE(lirva::test::pdfChecks(file));
    const QString text = run("pdftotext", {file, "-"});
    EXPECT_TRUE(text.contains("row 70"));
    EXPECT_FALSE(text.contains("row 1\n"));
    // Written as every output is: through a temporary that is gone now.
    EXPECT_EQ(printer.outputFileName(), file);
    // Hidden files are listed too, so a temporary left next to the output would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"printed.pdf"}));
}

TEST_F(Devices, ScreenDeviceNeedsAViewer)
{
    // No viewer is attached in these tests, so the screen device has nowhere to show the report.
    report.setDeviceType("Screen");
    EXPECT_THROW(report.print(), ReportError);
}

TEST_F(Devices, PdfPagesHaveTheReportsPaperAndOrientation)
{
    struct Case
    {
        PaperSize paper;
        Orientation orientation;
        const char* pageSize; // as pdfinfo reports it, in points
    } cases[] = {
        {PaperSize::Letter, Orientation::Landscape, "792 x 612 pts"},
        {PaperSize::A4, Orientation::Portrait, "595 x 842 pts"},
    };
    // Each case writes the same file again. pdfinfo reports width x height, so Letter in landscape
    // reads 792 x 612.
    for (const auto& c : cases) {
        PageSettings settings = report.pageSettings();
        settings.paper = c.paper;
        settings.orientation = c.orientation;
        report.setPageSettings(settings);
        const QString file = dir.filePath("paper.pdf");
        report.setTextFileName(file);
        // The return value is not checked here; pdfChecks and pdfinfo judge the written file.
        report.print();
        EXPECT_TRUE(lirva::test::pdfChecks(file));
        EXPECT_TRUE(run("pdfinfo", {file}).contains(c.pageSize))
            << run("pdfinfo", {file}).toStdString();
    }
}
