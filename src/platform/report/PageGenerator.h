#pragma once
// Lays a report out into pages (internal to the engine; Report drives it).
//
// The generator walks the main body's rows, printing bands from a cursor
// that moves down the page. A band that does not fit on the rest of the
// page moves to a new one; a band that holds child reports flows: each
// child report prints from its place in the band across as many pages as
// it needs, and the band's items below it follow where it ended. On each
// new page the page header prints, then the headers of every group still
// running (outer reports first) that asks to be reprinted. A page is handed
// to the devices as soon as its footer is printed.

#include "platform/report/DisplayFormat.h"
#include "platform/report/DisplayList.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lirva::report {

class Band;
class BarChart;
class DataText;
class Group;
class Memo;
class Pipeline;
class ReportBody;
class ReportLayout;
class ReportDevice;
class ReportItem;
class SubReport;
class SumField;

class PageGenerator
{
public:
    // totalPages: the page count the system variables print (-1 when unknown).
    PageGenerator(ReportLayout& report, std::vector<ReportDevice*> devices, QDateTime printTime,
                  int totalPages);
    ~PageGenerator();

    // Generates every page; returns the number of pages.
    int run();

    // True when the layout prints the page count, which takes a first pass.
    static bool printsPageCount(ReportLayout& report);

private:
    struct BodyRun;
    struct Snapshot;
    struct TrialOverflow
    {
    };
    struct BandLayout;

    void runBody(ReportBody& body, double x);
    void runLevel(BodyRun& run, std::size_t level, int begin, int end);
    void runGroup(BodyRun& run, std::size_t level, int begin, int end);
    void runRows(BodyRun& run, int begin, int end);
    bool groupFits(BodyRun& run, std::size_t level, int begin, int end, bool fromEmptyPage);

    void printBand(Band& band, BodyRun& run);
    void markOutline(const Band& band);
    void placeOutlineMarks(double top);
    double carryOverflow(std::size_t firstItem, double bottom);
    void printFlowingBand(Band& band, BodyRun& run, const std::vector<SubReport*>& children);
    void layoutBand(Band& band, BodyRun& run, BandLayout& layout);
    void emitBand(const BandLayout& layout, BodyRun& run, double x, double y);
    template <class Placed>
    void emitPlaced(const Placed& placed, BodyRun& run, double x, double yOffset);
    void emitChart(const BarChart& chart, const QRectF& frame);
    void addText(const ReportItem& item, const QFont& font, Qt::Alignment alignment,
                 const QRectF& rect, const QString& text);

    void startPage();
    void finishPage();
    void newPage();

    std::uint16_t fontIndex(const QFont& font);
    QString dataText(const DataText& item, BodyRun& run);
    Pipeline* pipelineOf(Pipeline* own, BodyRun& run) const;
    int fieldIndexOf(const ReportItem* item, Pipeline& pipeline, const std::string& field);

    Snapshot takeSnapshot() const;
    void restore(const Snapshot& snapshot);

    ReportLayout& m_report;
    std::vector<ReportDevice*> m_devices;
    QDateTime m_printTime;
    int m_totalPages;
    FormatLocale m_locale;

    QSizeF m_pageSize;
    double m_left = 0.0;
    double m_contentBottom = 0.0;
    double m_contentTop = 0.0;
    double m_y = 0.0;
    bool m_pageHasContent = false;
    int m_pageNumber = 0;
    std::unique_ptr<Page> m_page;
    std::size_t m_lastPageItems = 0;
    int m_trial = 0;
    bool m_startingPage = false;
    // Parts begun by bands of no height, placed with the next band that has one.
    std::vector<OutlineMark> m_pendingMarks;

    std::vector<BodyRun*> m_stack;
    std::unordered_map<const SumField*, double> m_sums;
    std::unordered_map<const DataText*, QString> m_lastValues;
    std::map<std::pair<const ReportItem*, const Pipeline*>, int> m_fieldIndexes;
    std::unordered_map<const ReportItem*, QString> m_memoSource;
};

} // namespace lirva::report
