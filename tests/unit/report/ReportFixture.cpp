/*
 * Builds the page layout and items the report tests share, and reads the results back. setUpPage
 * gives a report A4 portrait pages with 10 mm margins, a fixed print date, and a page header and
 * footer that each hold a label and a page number. addField and addLabel place data and text items
 * by millimetres in a 7-point font, and numberedRows makes an in-memory pipeline. generatePages
 * runs a report onto a screen device and gathers its pages, which textsFrom and topOf then search
 * by item name.
 */
#include "ReportFixture.h"

namespace reporttest {

void setUpPage(Report& report)
{
    PageSettings settings;
    settings.paper = PaperSize::A4;
    settings.orientation = Orientation::Portrait;
    // Every margin is Top, the same 10 mm that BodyTop starts from.
    settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom = Top;
    report.setPageSettings(settings);
    // A fixed date and time keeps any printed date the same from run to run.
    report.setFixedPrintDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));

    report.pageHeader().setHeightMm(HeaderHeight);
    addLabel(report.pageHeader(), "header", "HEADER", 0);
    auto& number =
        report.pageHeader().add<SystemVariable>("headerPage", SystemVariable::Kind::PageNumber);
    // The page number sits at 150 mm from the left margin, in a box 20 mm wide.
    number.setGeometryMm(150, 0, 20, 4);

    report.pageFooter().setHeightMm(5.0);
    addLabel(report.pageFooter(), "footer", "FOOTER", 0);
    auto& footerNumber =
        report.pageFooter().add<SystemVariable>("footerPage", SystemVariable::Kind::PageNumber);
    footerNumber.setGeometryMm(150, 0, 20, 4);
}

DataText& addField(Band& band, const char* name, const char* field, double left, double top,
                   double width, double height)
{
    auto& text = band.add<DataText>(QString::fromUtf8(name), field);
    text.setGeometryMm(left, top, width, height);
    text.setFont(reportFont(7));
    return text;
}

Label& addLabel(Band& band, const char* name, const QString& text, double left, double top,
                double width, double height)
{
    auto& label = band.add<Label>(QString::fromUtf8(name), text);
    label.setGeometryMm(left, top, width, height);
    label.setFont(reportFont(7));
    return label;
}

std::unique_ptr<MemoryPipeline> numberedRows(int count, int groupSize)
{
    auto pipeline = std::make_unique<MemoryPipeline>();
    pipeline->setName("rows");
    pipeline->setFields({"KEY", "NAME", "VALUE"});
    // KEY is (i - 1) / groupSize + 1: with groupSize 3, rows 1 to 3 get key 1 and rows 4 to 6 get
    // key 2; the default size keeps a single key for any count below it.
    for (int i = 1; i <= count; ++i)
        pipeline->addRow({Variant::fromInt((i - 1) / groupSize + 1),
                          Variant::fromString("row " + std::to_string(i)), Variant::fromDouble(i)});
    return pipeline;
}

std::vector<std::shared_ptr<const Page>> generatePages(Report& report)
{
    ScreenDevice device;
    report.generate(device);
    std::vector<std::shared_ptr<const Page>> pages;
    // Device pages are numbered from 1 up to pageCount.
    for (int i = 1; i <= device.pageCount(); ++i)
        pages.push_back(device.page(i));
    return pages;
}

QStringList textsFrom(const Page& page, const QString& itemName)
{
    QStringList texts;
    for (const auto* item : page.itemsFrom(itemName))
        if (item->kind == DisplayItem::Kind::Text)
            texts << item->text;
    return texts;
}

double topOf(const Page& page, const QString& itemName, const QString& text)
{
    for (const auto* item : page.itemsFrom(itemName))
        if (text.isEmpty() || item->text == text)
            return item->rect.top();
    return -1.0;
}

} // namespace reporttest
