// A text wider than its item: drawn smaller down to a floor, then cut at the
// item's edge; never over its neighbour, on the screen, in a PDF file or on
// a printer.

#include "PdfCheck.h"
#include "ReportFixture.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/TextFit.h"

#include "RunProgram.h"
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

TEST(TextFit, SizeFollowsTheWidthDownToTheFloorThenTheTextIsCut)
{
    const QFont font = reportFont(7);
    const QString figure = QStringLiteral("12.435.015,865");
    const double natural = textWidthMm(font, figure);
    ASSERT_GT(natural, 10.0);

    struct Case
    {
        const char* what;
        double itemWidth; // as a share of the text's width at 7 pt
        bool smaller;
        bool clipped;
    };
    const Case cases[] = {
        {"room to spare", 1.5, false, false},
        {"exactly as wide", 1.0, false, false},
        {"a tenth too wide: a little smaller", 0.9, true, false},
        // 0.75 of the size still fits 0.76 of the width.
        {"just above the floor", 0.76, true, false},
        {"twice too wide: the smallest size, cut", 0.5, true, true},
    };
    for (const Case& c : cases) {
        const double width = natural * c.itemWidth;
        const FittedText fitted = fitText(font, figure, width);
        EXPECT_EQ(fitted.font.pointSizeF() < font.pointSizeF(), c.smaller) << c.what;
        EXPECT_EQ(fitted.clipped, c.clipped) << c.what;
        EXPECT_GE(fitted.font.pointSizeF(), font.pointSizeF() * MinimumTextScale - 1e-9) << c.what;
        EXPECT_NEAR(fitted.widthMm, textWidthMm(fitted.font, figure), 1e-9) << c.what;
        if (!c.clipped)
            EXPECT_LE(fitted.widthMm, width + 0.01) << c.what;
        else
            EXPECT_DOUBLE_EQ(fitted.font.pointSizeF(), font.pointSizeF() * MinimumTextScale)
                << c.what;
        // Only bold, italic and family are kept: the size is what changes.
        EXPECT_EQ(fitted.font.family(), font.family()) << c.what;
    }
}

// One line of a list: a name far too long for its column, cut; a figure a
// little too wide for its column, drawn smaller; a neighbour on each side.
// The gap between the name's column and the figure's is where an uncut
// name would run.
class Overflow : public ::testing::Test
{
public:
    static constexpr double NameLeft = 0, NameWidth = 30, FigureLeft = 40, FigureWidth = 17,
                            CodeLeft = 58;

    void SetUp() override
    {
        setUpPage(report);
        rows = std::make_unique<MemoryPipeline>();
        rows->setFields({"NAME", "WEIGHT", "CODE"});
        rows->addRow({Variant::fromString("Distribuidora São João de Alimentos e Bebidas do "
                                          "Brasil Ltda"),
                      Variant::fromDouble(12435015.865), Variant::fromInt(7)});
        report.setPipeline(rows.get());
        report.detail().setHeightMm(5);
        addField(report.detail(), "name", "NAME", NameLeft, 0, NameWidth, 3.1);
        auto& weight =
            addField(report.detail(), "weight", "WEIGHT", FigureLeft, 0, FigureWidth, 3.1);
        weight.setDisplayFormat("##,#0.000");
        weight.setAlignment(Qt::AlignRight);
        addField(report.detail(), "code", "CODE", CodeLeft, 0, 10, 3.1);
    }

protected:
    const DisplayItem& entry(const Page& page, const char* name)
    {
        const auto found = page.itemsFrom(QString::fromLatin1(name));
        EXPECT_EQ(found.size(), 1u) << name;
        return *found.front();
    }

    Report report;
    std::unique_ptr<MemoryPipeline> rows;
};

TEST_F(Overflow, EveryTextStaysInItsItem)
{
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = *pages.front();

    const DisplayItem& name = entry(page, "name");
    EXPECT_TRUE(name.clipped);
    EXPECT_DOUBLE_EQ(page.fonts[name.font].pointSizeF(), 7 * MinimumTextScale);
    const DisplayItem& weight = entry(page, "weight");
    EXPECT_EQ(weight.text, QStringLiteral("12.435.015,865"));
    EXPECT_FALSE(weight.clipped);
    EXPECT_LT(page.fonts[weight.font].pointSizeF(), 7.0);
    // Right-aligned: it ends at the item's right edge.
    EXPECT_NEAR(weight.drawnRect().right(), weight.rect.right(), 1e-6);
    EXPECT_LE(weight.drawnRect().width(), FigureWidth + 0.01);

    std::vector<QRectF> drawn;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text) {
            EXPECT_TRUE(item.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(item.drawnRect()))
                << item.text.toStdString();
            drawn.push_back(item.drawnRect());
        }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].intersects(drawn[j])) << i << " " << j;
}

// Ink between the name's column and the figure's, and inside the name's
// column, on a picture of the page at `dpi` dots per inch.
struct Ink
{
    int inGap = 0;
    int inName = 0;
};

Ink inkOf(const QImage& image, double dpi, double left, double top)
{
    const auto dot = [dpi](double mm) { return int(mm * dpi / 25.4); };
    Ink ink;
    const int y0 = dot(top), y1 = dot(top + 3.5);
    // A dot of margin on each side: anti-aliasing of the edge pixel.
    const int gap0 = dot(left + Overflow::NameWidth) + 2,
              gap1 = dot(left + Overflow::FigureLeft) - 2;
    for (int y = y0; y <= y1 && y < image.height(); ++y) {
        for (int x = dot(left); x < gap0; ++x)
            ink.inName += qGray(image.pixel(x, y)) < 160;
        for (int x = gap0; x <= gap1; ++x)
            ink.inGap += qGray(image.pixel(x, y)) < 160;
    }
    return ink;
}

TEST_F(Overflow, NoDeviceDrawsPastTheItemsEdge)
{
    const auto pages = generatePages(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = *pages.front();

    // The screen, at the viewer's zooms: the renderer on a picture.
    for (const double dpi : {72.0, 96.0, 150.0, 300.0}) {
        QImage image(int(page.sizeMm.width() * dpi / 25.4), int(page.sizeMm.height() * dpi / 25.4),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderPage(painter, page, dpi, dpi);
        }
        const Ink ink = inkOf(image, dpi, Top + NameLeft, BodyTop);
        EXPECT_GT(ink.inName, 0) << dpi;
        EXPECT_EQ(ink.inGap, 0) << dpi;
    }

    // A PDF file and a printer, read back as pictures.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    report.setDeviceType(QStringLiteral("PDFFile"));
    report.setShowPrintDialog(false);
    report.setTextFileName(pdf);
    ASSERT_TRUE(report.print());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    report.setPrinter(&printer);
    report.setDeviceType(QStringLiteral("Printer"));
    ASSERT_TRUE(report.print());

    for (const QString& file : {pdf, printed}) {
        EXPECT_TRUE(lirva::test::pdfChecks(file));
        // The top left corner of the page holds the line.
        const lirva::test::ProgramRun raster = lirva::test::runProgram(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-W"),
             QStringLiteral("800"), QStringLiteral("-H"), QStringLiteral("300"),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), file, file});
        ASSERT_EQ(raster.status, 0) << raster.out.toStdString();
        const QImage image(file + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        const Ink ink = inkOf(image, 200, Top + NameLeft, BodyTop);
        EXPECT_GT(ink.inName, 0) << file.toStdString();
        EXPECT_EQ(ink.inGap, 0) << file.toStdString();
    }
}

} // namespace
