// A dense 500-page list (a line per row, two groups, page header and
// footer, like the family and group list) generated and written to PDF by
// the engine, against the same strings drawn straight onto a QPdfWriter at
// the same positions with no engine. Also: how soon the viewer has its
// first page, and how memory behaves while pages are written.
//
//   report_bench [--benchmark_...]      (QT_QPA_PLATFORM=offscreen when headless)

#include "platform/report/DataText.h"
#include "platform/report/Label.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/Rule.h"
#include "platform/report/ScreenDevice.h"
#include "platform/report/SumField.h"
#include "platform/report/SystemVariable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>

using namespace lirva::report;
using lirva::db::Variant;

namespace {

// Detail rows of the data set; with a family break every 100 rows and a group break every 20, this
// gives 253 families of 5 groups each, 1263 groups in all.
constexpr int Rows = 25250;  // about 500 pages
// Height of the detail band and of every group header and footer band.
constexpr double Line = 3.2; // mm

// The twelve measures in the order they are laid out; m % 3 picks quantity (0), weight (1) or
// value (2), and the header titles, the Pictures entry and the integer rounding all follow that
// pattern.
const char* const Measures[] = {"QTD_EI", "PESO_EI", "VALOR_EI", "QTD_C",  "PESO_C",  "VALOR_C",
                                "QTD_V",  "PESO_V",  "VALOR_V",  "QTD_EF", "PESO_EF", "VALOR_EF"};
// Display pictures indexed by m % 3: quantities, weights, values.
const char* const Pictures[] = {"##,#0", "##,#0.000", "##,#0.00"};

MemoryPipeline& data()
{
    // Built on the first call only, as a function-local static; main calls data() before any
    // benchmark so the cost never falls inside a measure.
    static MemoryPipeline pipeline = [] {
        std::vector<std::string> fields{"CODIGO_FAMILIA", "CODIGO_GRUPO", "NOME_GRUPO"};
        for (const char* m : Measures)
            fields.emplace_back(m);
        MemoryPipeline p;
        p.setName("ppBDEPipeline");
        p.setFields(fields);
        // A fixed seed makes every run produce the same rows, so the page count and the PDFs can
        // be compared between runs.
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            // (seed >> 8) % 1000000 / 100 keeps each value between 0 and 9999.99.
            return double((seed >> 8) % 1000000) / 100.0;
        };
        for (int i = 0; i < Rows; ++i) {
            // Row 4321, for example, lands in family 44 and group 217; both codes only grow, so
            // the break fields see each value in one unbroken run.
            std::vector<Variant> row{Variant::fromInt(i / 100 + 1), Variant::fromInt(i / 20 + 1),
                                     Variant::fromString("GRUPO DE PRODUTOS " + std::to_string(i))};
            for (int m = 0; m < 12; ++m)
                row.push_back(Variant::fromDouble(m % 3 == 0 ? double(int(next())) : next()));
            p.addRow(std::move(row));
        }
        return p;
    }();
    return pipeline;
}

// Landscape Letter, 6.35 mm margins, 7 pt lines, as the family list.
std::unique_ptr<Report> buildReport()
{
    auto report = std::make_unique<Report>();
    PageSettings settings;
    settings.paper = PaperSize::Letter;
    settings.orientation = Orientation::Landscape;
    report->setPageSettings(settings);
    // The pipeline is the static from data(), so it outlives every report built here.
    report->setPipeline(&data());

    Band& header = report->pageHeader();
    header.setHeightMm(20);
    auto& title = header.add<Label>("title", "DEMONSTRATIVO POR FAMILIA E GRUPO");
    title.setFont(reportFont(14, true));
    title.setGeometryMm(100, 0, 165, 7);
    title.setAlignment(Qt::AlignRight);
    // A rule with zero height, drawn across the 266 mm used by the columns below.
    header.add<Rule>("rule1").setGeometryMm(0, 9, 266, 0);
    const char* titles[] = {"Fam", "Grupo", "Nome"};
    for (int i = 0; i < 3; ++i) {
        auto& t = header.add<Label>(QString("t%1").arg(i), titles[i]);
        t.setFont(reportFont(7, true));
        // Column titles at 0, 9 and 20 mm, matching the left edges of the detail fields fam, grp
        // and name.
        t.setGeometryMm(i == 0 ? 0 : i == 1 ? 9 : 20, 12, 10, 4);
    }
    for (int m = 0; m < 12; ++m) {
        auto& t = header.add<Label>(QString("m%1").arg(m), m % 3 == 0   ? "Qtd"
                                                           : m % 3 == 1 ? "Peso"
                                                                        : "Valor");
        t.setFont(reportFont(7, true));
        t.setAlignment(Qt::AlignRight);
        // Measures start at 70 mm and are 16 mm wide; m = 11 spans 246 to 262 mm.
        t.setGeometryMm(70 + m * 16, 12, 16, 4);
    }
    header.add<Rule>("rule2").setGeometryMm(0, 17, 266, 0);

    Band& footer = report->pageFooter();
    footer.setHeightMm(4.5);
    footer.add<Rule>("footerRule").setGeometryMm(0, 0, 266, 0);
    auto& caption = footer.add<Label>("caption", "LIRVA Sistemas");
    caption.setFont(reportFont(8));
    caption.setGeometryMm(0, 0.5, 60, 4);
    auto& when = footer.add<SystemVariable>("when", SystemVariable::Kind::PrintDateTime);
    when.setDisplayFormat("dd/mm/yyyy hh:nn");
    when.setFont(reportFont(8));
    when.setGeometryMm(150, 0.5, 40, 4);
    auto& page = footer.add<SystemVariable>("page", SystemVariable::Kind::PageNumber);
    page.setFont(reportFont(8));
    page.setAlignment(Qt::AlignRight);
    page.setGeometryMm(240, 0.5, 26, 4);

    // Family is added before group; since a family covers five whole groups, every family break is
    // also a group break.
    Group& family = report->addGroup("family");
    family.setBreakField("CODIGO_FAMILIA");
    Group& group = report->addGroup("group");
    group.setBreakField("CODIGO_GRUPO");
    family.header().setHeightMm(Line);
    auto& familyTitle = family.header().add<DataText>("familyTitle", "CODIGO_FAMILIA");
    familyTitle.setFont(reportFont(7, true));
    familyTitle.setGeometryMm(0, 0, 20, Line);

    Band& detail = report->detail();
    detail.setHeightMm(Line);
    auto addText = [](Band& band, const char* name, const char* field, double left, double width,
                      Qt::Alignment alignment, const char* picture, bool bold) -> TextItem& {
        auto& text = band.add<DataText>(name, field);
        text.setFont(reportFont(7, bold));
        text.setGeometryMm(left, 0, width, Line);
        text.setAlignment(alignment);
        text.setDisplayFormat(picture);
        text.setBlankWhenZero(true);
        return text;
    };
    addText(detail, "fam", "CODIGO_FAMILIA", 0, 8, Qt::AlignRight, "", false);
    addText(detail, "grp", "CODIGO_GRUPO", 9, 10, Qt::AlignRight, "", false);
    addText(detail, "name", "NOME_GRUPO", 20, 50, Qt::AlignLeft, "", false);
    for (int m = 0; m < 12; ++m)
        addText(detail, Measures[m], Measures[m], 70 + m * 16, 16, Qt::AlignRight, Pictures[m % 3],
                false);

    // Both footers carry the same twelve sums; setResetGroup ties each sum to the group whose
    // footer holds it, so group totals restart every 20 rows and family totals every 100.
    for (Group* g : {&group, &family}) {
        g->footer().setHeightMm(Line);
        for (int m = 0; m < 12; ++m) {
            auto& sum =
                g->footer().add<SumField>(QString("%1sum%2").arg(g->name()).arg(m), Measures[m]);
            sum.setFont(reportFont(7, true));
            sum.setAlignment(Qt::AlignRight);
            sum.setGeometryMm(70 + m * 16, 0, 16, Line);
            // Quantity totals use their own picture with a separate section for negatives; weights
            // and values reuse the detail pictures.
            sum.setDisplayFormat(m % 3 == 0 ? "#,0;-#,0" : Pictures[m % 3]);
            sum.setResetGroup(g);
        }
    }
    // A fixed print time keeps the footer text identical from run to run.
    report->setFixedPrintDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    return report;
}

long residentKb()
{
    // The second field of statm is the resident size in pages, converted here at four KB per page;
    // if the file cannot be read, the result stays 0 and the memory line of the summary is not
    // printed.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Processor time of the process: the machine may be shared, and waiting
// for a processor is no cost of either way of drawing.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds are both turned into milliseconds.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Shared by the benchmarks and main. The timing fields start at the largest double, so std::min
// keeps the best of the iterations, and main knows a benchmark did not run when a field is still
// at that value.
struct Results
{
    double engineMs = std::numeric_limits<double>::max();
    double directMs = std::numeric_limits<double>::max();
    double engineCpuMs = std::numeric_limits<double>::max();
    double directCpuMs = std::numeric_limits<double>::max();
    // Measured once rather than as a best; 0 means it was not measured.
    double renderCpuMs = 0.0;
    double firstPageMs = std::numeric_limits<double>::max();
    int pages = 0;
    long rssAtPage50 = 0;
    long rssAtEnd = 0;
    std::size_t displayListBytes = 0;
} results;

QTemporaryDir& folder()
{
    // One folder for the whole process; QTemporaryDir deletes it with its files when the static is
    // destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

void EngineToPdf(benchmark::State& state)
{
    auto report = buildReport();
    const QString file = folder().filePath("engine.pdf");
    report->setDeviceType("PDFFile");
    report->setTextFileName(file);
    long at50 = 0;
    // Called as each page is generated; with fewer than 50 pages at50 stays 0 and main leaves the
    // memory line out.
    report->pageGenerated = [&](int page) {
        if (page == 50)
            at50 = residentKb();
    };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        report->print();
        // Best of the iterations, in both processor and wall time.
        results.engineCpuMs = std::min(results.engineCpuMs, cpuMs() - cpu);
        results.engineMs = std::min(results.engineMs, double(timer.nsecsElapsed()) / 1e6);
        // Overwritten each iteration, so it holds the last run's figures rather than the best.
        results.rssAtPage50 = at50;
        results.rssAtEnd = residentKb();
    }
    results.pages = report->pageCount();
    state.counters["pages"] = report->pageCount();
    state.counters["pdf_kb"] = double(QFile(file).size()) / 1024.0;
}

// What the engine's pages hold, as plain drawing orders.
struct DrawOrder
{
    // Device dots at Dpi. A line order uses only rect, from its top-left to its bottom-right
    // corner.
    QRectF rect; // device dots
    QString text;
    // Index into the fonts vector of DirectToPdf, not into a page's own font table.
    int font;
    Qt::Alignment alignment;
    bool line;
};

void DirectToPdf(benchmark::State& state)
{
    // The strings and positions come from the engine's own pages, taken
    // before the clock starts; the timed part only draws.
    auto report = buildReport();
    ScreenDevice device;
    // The pages are generated into memory, in millimetres, and are only read from here on.
    report->generate(device);
    constexpr double Dpi = 1200.0;
    // 1200 dots per 25.4 mm; a 3.2 mm line becomes 151.18 dots.
    const auto dots = [](double mm) { return mm * Dpi / 25.4; };
    std::vector<QFont> fonts;
    std::vector<std::vector<DrawOrder>> pages;
    QSizeF pageSize;
    for (int p = 1; p <= device.pageCount(); ++p) {
        const Page& page = *device.page(p);
        pageSize = page.sizeMm;
        std::vector<DrawOrder> orders;
        for (const auto& item : page.items) {
            const QRectF rect(dots(item.rect.left()), dots(item.rect.top()),
                              dots(item.rect.width()), dots(item.rect.height()));
            if (item.kind == DisplayItem::Kind::Text) {
                const QFont& font = page.fonts[item.font];
                // Fonts are deduplicated across all pages by linear search, so the timed loop can
                // switch fonts by comparing small integers.
                auto it = std::find(fonts.begin(), fonts.end(), font);
                if (it == fonts.end())
                    it = fonts.insert(fonts.end(), font);
                orders.push_back({rect, item.text, int(it - fonts.begin()), item.alignment, false});
            } else if (item.kind == DisplayItem::Kind::Line) {
                // Display items of any other kind are not copied and are not drawn in the direct
                // run.
                orders.push_back({rect, {}, 0, {}, true});
            }
        }
        pages.push_back(std::move(orders));
    }
    results.displayListBytes = 0;
    for (int p = 1; p <= device.pageCount(); ++p) {
        const Page& page = *device.page(p);
        // An estimate of what the pages take in memory: the Page struct, the item vector's
        // reserved capacity, two bytes per reserved character of each text (QString stores
        // UTF-16), and a fixed 16 bytes per item.
        results.displayListBytes += sizeof(Page) + page.items.capacity() * sizeof(DisplayItem);
        for (const auto& item : page.items)
            results.displayListBytes += std::size_t(item.text.capacity()) * 2 + 16;
    }
    // The engine's renderer alone on the same pages, for the breakdown.
    {
        const QString file = folder().filePath("render.pdf");
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        PdfDevice pdf(file);
        pdf.startJob(report->pageSettings(), "render");
        for (int p = 1; p <= device.pageCount(); ++p)
            pdf.receivePage(device.page(p));
        pdf.endJob();
        results.renderCpuMs = cpuMs() - cpu;
    }
    // The draw orders are already copied out, so the device's pages are not needed for the timed
    // part.
    device.clear();

    const QString file = folder().filePath("direct.pdf");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        // The writer is created inside the loop, so each iteration also pays for opening the file
        // and setting up the page.
        QPdfWriter writer(file);
        writer.setResolution(int(Dpi));
        writer.setPageLayout(report->pageSettings().pageLayout());
        QPainter painter(&writer);
        // -1 matches no font index, so the first text always sets its font.
        int current = -1;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // The writer starts out with one page; newPage is needed only before the second page
            // onwards.
            if (p > 0)
                writer.newPage();
            for (const DrawOrder& order : pages[p]) {
                if (order.line) {
                    painter.drawLine(order.rect.topLeft(), order.rect.bottomRight());
                    continue;
                }
                if (order.font != current) {
                    painter.setFont(fonts[std::size_t(order.font)]);
                    current = order.font;
                }
                // AlignTop and TextDontClip are added to the stored alignment, so text sits at the
                // top of its rect and may run past its edges.
                painter.drawText(order.rect, int(order.alignment | Qt::AlignTop | Qt::TextDontClip),
                                 order.text);
            }
        }
        // Ending the painter is what finishes the PDF, so it belongs inside the timed part.
        painter.end();
        results.directCpuMs = std::min(results.directCpuMs, cpuMs() - cpu);
        results.directMs = std::min(results.directMs, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["pages"] = double(pages.size());
    state.counters["pdf_kb"] = double(QFile(file).size()) / 1024.0;
}

void FirstPageForViewer(benchmark::State& state)
{
    auto report = buildReport();
    ReportViewer viewer;
    viewer.resize(1000, 700);
    viewer.setReport(report.get());
    QElapsedTimer timer;
    double first = 0.0;
    // first == 0.0 marks "not yet seen", so only the first signal for page 1 in each iteration is
    // recorded.
    QObject::connect(&viewer, &ReportViewer::pageChanged, [&](int page) {
        if (page == 1 && first == 0.0)
            first = double(timer.nsecsElapsed()) / 1e6;
    });
    for (auto _ : state) {
        first = 0.0;
        timer.start();
        viewer.generate();
        // With UseManualTime the reported time is the whole generation, while the time to the
        // first page goes to the counter.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        results.firstPageMs = std::min(results.firstPageMs, first);
    }
    state.counters["first_page_ms"] = results.firstPageMs;
    state.counters["pages"] = viewer.pageCount();
}

BENCHMARK(EngineToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
// Only this benchmark uses manual time; the other two are timed by the library around their whole
// loop.
BENCHMARK(FirstPageForViewer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // With no display server and no platform chosen, Qt would fail to start a GUI application, so
    // the offscreen platform is set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, hence the statics; giving
    // it its own argument list leaves the --benchmark_ flags to benchmark::Initialize.
    static int qtArgc = 1;
    static char name[] = "report_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    data(); // the rows are built once, outside every measure

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // pages is set only by EngineToPdf and directMs only by DirectToPdf, so the comparison is
    // printed only when a filter ran both. A ratio such as 1300 ms / 1000 ms gives 1.30.
    if (results.pages > 0 && results.directMs < std::numeric_limits<double>::max()) {
        std::printf("\n%d pages, best of the runs:\n"
                    "  processor time: engine (generation + PDF) %.0f ms, direct drawing %.0f ms, "
                    "ratio %.2f (goal <= 1.30)\n"
                    "  wall time:      engine %.0f ms, direct %.0f ms, ratio %.2f\n",
                    results.pages, results.engineCpuMs, results.directCpuMs,
                    results.engineCpuMs / results.directCpuMs, results.engineMs, results.directMs,
                    results.engineMs / results.directMs);
    }
    if (results.renderCpuMs > 0)
        std::printf("  of which drawing the engine's pages alone (no generation): %.0f ms\n",
                    results.renderCpuMs);
    if (results.firstPageMs < std::numeric_limits<double>::max())
        std::printf("first page ready for the viewer after %.1f ms (goal <= 200 ms)\n",
                    results.firstPageMs);
    if (results.rssAtPage50 > 0)
        std::printf("resident memory while writing the PDF: %ld KB at page 50, %ld KB at the end "
                    "(%+ld KB)\n",
                    results.rssAtPage50, results.rssAtEnd, results.rssAtEnd - results.rssAtPage50);
    if (results.displayListBytes > 0)
        std::printf("display lists of all pages, as the viewer keeps them: about %.1f MB\n",
                    double(results.displayListBytes) / (1024.0 * 1024.0));
    // Skipped or failed benchmarks do not change the exit status.
    return 0;
}
