/*
 * Turns a report layout into pages of display items and hands each finished page to every device.
 * run() puts every pipeline on its first row and then walks the body: title, nested groups split
 * where a break field changes, detail rows adding to running sums, then summary. Sub-reports
 * inside a band run as nested bodies through printFlowingBand. m_stack holds the bodies being
 * printed so that a new page can reprint the headers of open groups. Keep-together groups are
 * tried first with m_trial raised: newPage then throws TrialOverflow, and a snapshot undoes
 * everything the trial added.
 */
#include "platform/report/PageGenerator.h"

#include "platform/db/DateQt.h"
#include "platform/report/BarChart.h"
#include "platform/report/CheckBoxItem.h"
#include "platform/report/DataText.h"
#include "platform/report/ImageItem.h"
#include "platform/report/Label.h"
#include "platform/report/Memo.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Rule.h"
#include "platform/report/Shape.h"
#include "platform/report/SubReport.h"
#include "platform/report/SumField.h"
#include "platform/report/SystemVariable.h"
#include "platform/report/TextFit.h"

#include <algorithm>
#include <limits>
#include <set>

namespace lirva::report {

namespace {

// Tolerance for millimetre comparisons, so rounding alone never forces a page break or an
// overflow.
constexpr double Epsilon = 0.001; // millimetres

bool isNumber(const db::Variant& value)
{
    // Booleans are excluded even when they report as integral, so they are never summed or blanked
    // as zero.
    return value.kind() != db::VariantKind::Boolean && (value.isIntegral() || value.isFloating());
}

db::DateTime toDateTime(const QDateTime& when)
{
    return db::fromQDateTime(when);
}

bool sameValue(const db::Variant& a, const db::Variant& b)
{
    // Numbers compare by value across kinds, so 1 and 1.0 keep rows in the same group.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

// Visits a body, then every sub-report's child body in its bands, depth first.
template <class F> void forEachBody(ReportBody& body, F&& f)
{
    f(body);
    for (Band* band : body.bands())
        for (const auto& item : band->items())
            if (auto* child = dynamic_cast<SubReport*>(item.get()))
                forEachBody(child->childReport(), f);
}

// Page header and footer items come first, then the items of every body's bands, sub-report items
// included.
template <class F> void forEachItem(ReportLayout& report, F&& f)
{
    for (Band* band : {&report.pageHeader(), &report.pageFooter()})
        for (const auto& item : band->items())
            f(*item);
    forEachBody(report, [&](ReportBody& body) {
        for (Band* band : body.bands())
            for (const auto& item : band->items())
                f(*item);
    });
}

} // namespace

// State of one body being printed. x is its left edge on the page, activeGroups lists the group
// levels whose header has printed but not yet their footer, and sums holds the SumFields found in
// its bands.
struct PageGenerator::BodyRun
{
    ReportBody* body = nullptr;
    double x = 0.0;
    Pipeline* pipeline = nullptr;
    std::vector<std::size_t> activeGroups;
    std::vector<SumField*> sums;
};

// Enough to undo a trial run. Page vectors are only appended to, so cutting them back to these
// sizes removes the trial's entries. rows and active hold one entry per m_stack entry, in stack
// order.
struct PageGenerator::Snapshot
{
    double y;
    bool pageHasContent;
    std::size_t items, fonts, images, outline;
    std::vector<OutlineMark> pendingMarks;
    std::unordered_map<const SumField*, double> sums;
    std::unordered_map<const DataText*, QString> lastValues;
    std::vector<int> rows;
    std::vector<std::size_t> active;
};

// A band's items with tops and heights after memo growth; tops are relative to the band's top.
struct PageGenerator::BandLayout
{
    struct Placed
    {
        ReportItem* item;
        double top;
        double height;
        QStringList lines; // memos
    };
    BodyRun* run = nullptr;
    double height = 0.0;
    std::vector<Placed> items;
};

// A totalPages of zero or less makes page-count items print the current page number instead.
PageGenerator::PageGenerator(ReportLayout& report, std::vector<ReportDevice*> devices,
                             QDateTime printTime, int totalPages)
    : m_report(report), m_devices(std::move(devices)), m_printTime(std::move(printTime)),
      m_totalPages(totalPages), m_locale(FormatLocale::current())
{
}

PageGenerator::~PageGenerator() = default;

// True when any item, page bands and sub-reports included, prints the page total.
bool PageGenerator::printsPageCount(ReportLayout& report)
{
    bool found = false;
    forEachItem(report, [&](ReportItem& item) {
        if (auto* variable = dynamic_cast<SystemVariable*>(&item))
            found = found || variable->kind() == SystemVariable::Kind::PageCount ||
                    variable->kind() == SystemVariable::Kind::PageNofM;
    });
    return found;
}

int PageGenerator::run()
{
    // Every pipeline starts on its first row: a field read from another
    // pipeline than its body's prints that pipeline's first row.
    std::set<Pipeline*> pipelines;
    // Bodies without a pipeline add null here; nulls are skipped below.
    forEachBody(m_report, [&](ReportBody& body) { pipelines.insert(body.pipeline()); });
    forEachItem(m_report, [&](ReportItem& item) {
        if (auto* text = dynamic_cast<DataText*>(&item))
            pipelines.insert(text->pipeline());
        else if (auto* memo = dynamic_cast<Memo*>(&item))
            pipelines.insert(memo->pipeline());
        else if (auto* sum = dynamic_cast<SumField*>(&item))
            pipelines.insert(sum->pipeline());
    });
    for (Pipeline* pipeline : pipelines)
        if (pipeline)
            pipeline->first();

    const PageSettings& settings = m_report.pageSettings();
    // Cached for startPage, which runs on every page.
    m_pageSize = settings.pageSizeMm();
    m_left = settings.marginLeft;
    startPage();
    runBody(m_report, m_left);
    // Outline marks of trailing bands with no height land at the final position on the last page.
    placeOutlineMarks(m_y);
    finishPage();
    // The number of the last page, i.e. the page count.
    return m_pageNumber;
}

// Sums of this body start at zero on each call, so a sub-report's totals restart each time its
// parent band prints it.
void PageGenerator::runBody(ReportBody& body, double x)
{
    BodyRun run;
    run.body = &body;
    run.x = x;
    run.pipeline = body.pipeline();
    for (Band* band : body.bands())
        for (const auto& item : band->items())
            if (auto* sum = dynamic_cast<SumField*>(item.get())) {
                run.sums.push_back(sum);
                m_sums[sum] = 0.0;
            }

    m_stack.push_back(&run);
    // Pops the run even when a TrialOverflow or ReportError leaves this method.
    struct Pop
    {
        std::vector<BodyRun*>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_stack};

    Pipeline* pipeline = run.pipeline;
    // A body with no pipeline runs once, printing its detail a single time.
    const int rows = pipeline ? pipeline->rowCount() : 1;
    if (rows == 0) {
        // An empty pipeline prints no groups or detail, and prints title and summary only when the
        // body asks for it.
        if (!body.printsWhenEmpty())
            return;
        printBand(body.title(), run);
        printBand(body.summary(), run);
        return;
    }
    // The title reads the first row and the summary the last.
    if (pipeline)
        pipeline->setCurrentRow(0);
    printBand(body.title(), run);
    runLevel(run, 0, 0, rows);
    if (pipeline)
        pipeline->setCurrentRow(rows - 1);
    printBand(body.summary(), run);
}

// Splits rows [begin, end) into runs of equal break-field value, one runGroup each. For example,
// values A, A, B, B, B on rows 0 to 4 give runGroup(0, 2) and runGroup(2, 5). Deeper levels only
// split inside their parent's range.
void PageGenerator::runLevel(BodyRun& run, std::size_t level, int begin, int end)
{
    const auto& groups = run.body->groups();
    if (level == groups.size()) {
        runRows(run, begin, end);
        return;
    }
    const Group& group = *groups[level];
    Pipeline* pipeline = run.pipeline;
    // Without a break field, or without rows to compare, the whole range is one group.
    if (group.breakField().empty() || !pipeline) {
        runGroup(run, level, begin, end);
        return;
    }
    // A null item skips the index cache; a missing field throws a ReportError.
    const int field = fieldIndexOf(nullptr, *pipeline, group.breakField());
    int start = begin;
    pipeline->setCurrentRow(start);
    db::Variant value = pipeline->value(field);
    for (int row = begin + 1; row < end; ++row) {
        pipeline->setCurrentRow(row);
        const db::Variant next = pipeline->value(field);
        if (sameValue(value, next))
            continue;
        runGroup(run, level, start, row);
        start = row;
        pipeline->setCurrentRow(row);
        value = pipeline->value(field);
    }
    // The last run of equal values is closed here, after the loop ends.
    runGroup(run, level, start, end);
}

void PageGenerator::runGroup(BodyRun& run, std::size_t level, int begin, int end)
{
    Group& group = *run.body->groups()[level];
    // Only outside trials, and only when the page already holds content, because moving a group
    // off an empty page gains nothing.
    if (group.keepTogether() && m_trial == 0 && m_pageHasContent) {
        // The group moves only if it fails on the rest of this page but fits on an empty one; a
        // group too tall for any page starts here and breaks.
        if (!groupFits(run, level, begin, end, false) && groupFits(run, level, begin, end, true))
            newPage();
    }
    Pipeline* pipeline = run.pipeline;
    if (pipeline)
        pipeline->setCurrentRow(begin);
    // Sums tied to this group restart before its header prints.
    for (SumField* sum : run.sums)
        if (sum->resetGroup() == &group)
            m_sums[sum] = 0.0;
    printBand(group.header(), run);
    // The level is pushed after the header has printed, so a page break inside the header does not
    // reprint it.
    run.activeGroups.push_back(level);
    runLevel(run, level + 1, begin, end);
    // The footer sees the group's last row.
    if (pipeline)
        pipeline->setCurrentRow(end - 1);
    printBand(group.footer(), run);
    run.activeGroups.pop_back();
}

void PageGenerator::runRows(BodyRun& run, int begin, int end)
{
    Pipeline* pipeline = run.pipeline;
    for (int row = begin; row < end; ++row) {
        if (pipeline)
            pipeline->setCurrentRow(row);
        // Sums are added before the detail prints, so a SumField in the detail shows a running
        // total that includes its own row; values that are not numbers are skipped.
        for (SumField* sum : run.sums) {
            Pipeline* source = pipelineOf(sum->pipeline(), run);
            if (!source)
                continue;
            const db::Variant value = source->value(fieldIndexOf(sum, *source, sum->field()));
            if (isNumber(value))
                m_sums[sum] += value.toDouble();
        }
        printBand(run.body->detail(), run);
    }
}

// Runs the group with m_trial raised, so any page break throws TrialOverflow instead of finishing
// a page. It fits when no break was needed. With fromEmptyPage the trial starts at the content top
// as if nothing were printed. State is restored on every path, and exceptions other than
// TrialOverflow are rethrown after the restore.
bool PageGenerator::groupFits(BodyRun& run, std::size_t level, int begin, int end,
                              bool fromEmptyPage)
{
    const Snapshot snapshot = takeSnapshot();
    if (fromEmptyPage) {
        m_y = m_contentTop;
        m_pageHasContent = false;
    }
    ++m_trial;
    bool fits = true;
    try {
        runGroup(run, level, begin, end);
    } catch (const TrialOverflow&) {
        fits = false;
    } catch (...) {
        --m_trial;
        restore(snapshot);
        throw;
    }
    --m_trial;
    restore(snapshot);
    return fits;
}

// Pending marks, sums and suppressed-repeat values are copied whole, because trials change them in
// place.
PageGenerator::Snapshot PageGenerator::takeSnapshot() const
{
    Snapshot s{m_y,
               m_pageHasContent,
               m_page->items.size(),
               m_page->fonts.size(),
               m_page->images.size(),
               m_page->outline.size(),
               m_pendingMarks,
               m_sums,
               m_lastValues,
               {},
               {}};
    for (const BodyRun* run : m_stack) {
        // -1 stands for a body with no pipeline, whose cursor is left alone on restore.
        s.rows.push_back(run->pipeline ? run->pipeline->currentRow() : -1);
        s.active.push_back(run->activeGroups.size());
    }
    return s;
}

void PageGenerator::restore(const Snapshot& s)
{
    m_y = s.y;
    m_pageHasContent = s.pageHasContent;
    m_page->items.resize(s.items);
    m_page->fonts.resize(s.fonts);
    m_page->images.resize(s.images);
    m_page->outline.resize(s.outline);
    m_pendingMarks = s.pendingMarks;
    m_sums = s.sums;
    m_lastValues = s.lastValues;
    // Trials push and pop their own runs, so the stack matches the snapshot's entry for entry; the
    // bound guards against any difference.
    for (std::size_t i = 0; i < m_stack.size() && i < s.rows.size(); ++i) {
        BodyRun* run = m_stack[i];
        if (run->pipeline && s.rows[i] >= 0)
            run->pipeline->setCurrentRow(s.rows[i]);
        run->activeGroups.resize(s.active[i]);
    }
}

// Prints one band at m_y, breaking pages as needed, and advances m_y past it.
void PageGenerator::printBand(Band& band, BodyRun& run)
{
    // The callback runs before the visibility check, so it can hide the band for this print.
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.isVisible())
        return;
    // Below anything with height on this page: bands of no height leave a
    // page as empty as it was.
    if (band.startsNewPage() && !m_startingPage && m_y > m_contentTop + Epsilon)
        newPage();
    markOutline(band);
    std::vector<SubReport*> children;
    for (const auto& item : band.items())
        if (auto* child = dynamic_cast<SubReport*>(item.get()); child && child->isVisible())
            children.push_back(child);
    // Bands holding visible sub-reports flow around them. While a page starts, sub-reports are
    // left out, because layoutBand skips them.
    if (!children.empty() && !m_startingPage) {
        std::stable_sort(children.begin(), children.end(), [](SubReport* a, SubReport* b) {
            return a->geometryMm().top() < b->geometryMm().top();
        });
        printFlowingBand(band, run, children);
        return;
    }
    BandLayout layout;
    layoutBand(band, run, layout);
    // A band breaks to a new page only when the page has content; a band taller than an empty page
    // prints here and is split by carryOverflow.
    if (!m_startingPage && m_pageHasContent && m_y + layout.height > m_contentBottom + Epsilon)
        newPage();
    // Bands with no height leave their marks pending for the next band that has height.
    if (!m_startingPage && layout.height > Epsilon)
        placeOutlineMarks(m_y);
    // Entries from this index on belong to this band, and only they may move to the next page.
    const std::size_t first = m_page->items.size();
    emitBand(layout, run, run.x, m_y);
    double bottom = m_y + layout.height;
    // Taller than a whole page (a long memo): what does not fit goes on.
    if (!m_startingPage && bottom > m_contentBottom + Epsilon)
        bottom = carryOverflow(first, bottom);
    m_y = bottom;
    // Bands printed while a page starts do not count as content, so m_contentTop lies below them.
    if (!m_startingPage)
        m_pageHasContent = true;
}

void PageGenerator::markOutline(const Band& band)
{
    if (m_startingPage || band.outlineTitle().isEmpty())
        return;
    m_pendingMarks.push_back({band.outlineTitle(), band.outlineLevel(), 0.0});
}

// Gives every pending mark the top position passed in and files it in the current page's outline.
void PageGenerator::placeOutlineMarks(double top)
{
    // A part starts where its first band with any height prints: a header
    // of no height (a group that only breaks) at the foot of a page would
    // otherwise point at the page before its rows.
    for (OutlineMark& mark : m_pendingMarks) {
        mark.topMm = top;
        m_page->outline.push_back(std::move(mark));
    }
    m_pendingMarks.clear();
}

// Moves the overflowing tail of the band just emitted onto following pages, repeating until
// everything fits. The cut is the highest top among the band's entries that start below regionTop
// and end past the content bottom. An entry starting at regionTop is never cut, so an entry taller
// than a page stays put and the loop ends. For example, 5 mm memo lines from 250 to 300 with a
// content bottom of 280: the line at 280 is the first to cross, so cut is 280. With the next
// page's content starting at 20, the shift is -260 and bottom becomes 40.
double PageGenerator::carryOverflow(std::size_t first, double bottom)
{
    double regionTop = m_y;
    for (;;) {
        auto& items = m_page->items;
        double cut = std::numeric_limits<double>::max();
        for (std::size_t i = first; i < items.size(); ++i) {
            const QRectF& r = items[i].rect;
            if (r.bottom() > m_contentBottom + Epsilon && r.top() > regionTop + Epsilon)
                cut = std::min(cut, r.top());
        }
        if (cut == std::numeric_limits<double>::max())
            break;
        // Everything from the first entry that does not fit moves to the
        // next page, keeping its distances; rules that span the cut stop at
        // the bottom of this page.
        std::vector<DisplayItem> moving;
        std::vector<QFont> fonts;
        std::vector<QImage> images;
        std::vector<DisplayItem> staying;
        for (std::size_t i = first; i < items.size(); ++i) {
            DisplayItem& item = items[i];
            if (item.rect.top() + Epsilon >= cut) {
                // Font and image indexes point into this page's tables, so the objects are copied
                // out before the entries move.
                fonts.push_back(m_page->fonts[item.font]);
                images.push_back(item.image >= 0 ? m_page->images[std::size_t(item.image)]
                                                 : QImage());
                moving.push_back(std::move(item));
            } else {
                // Only lines are clipped at the cut; other entries that span it stay whole.
                if (item.kind == DisplayItem::Kind::Line && item.rect.bottom() > m_contentBottom)
                    item.rect.setBottom(m_contentBottom);
                staying.push_back(std::move(item));
            }
        }
        items.resize(first);
        for (auto& item : staying)
            items.push_back(std::move(item));
        // Finishes this page with its footer and starts the next with its headers; inside a trial,
        // it throws instead.
        newPage();
        const double shift = m_y - cut;
        first = m_page->items.size();
        regionTop = m_y;
        for (std::size_t i = 0; i < moving.size(); ++i) {
            DisplayItem& item = moving[i];
            item.rect.translate(0.0, shift);
            // The moved entries get indexes into the new page's font and image tables.
            item.font = fontIndex(fonts[i]);
            if (item.image >= 0) {
                item.image = std::int32_t(m_page->images.size());
                m_page->images.push_back(images[i]);
            }
            m_page->items.push_back(std::move(item));
        }
        bottom += shift;
    }
    return bottom;
}

// Prints a band around its sub-reports, sorted by top. Each child runs as a nested body at its
// frame's left offset. The band's own items go in segments: those whose top lies between the
// previous child's bottom and this child's bottom print with the part where this child starts, and
// the rest follow below the last child. For example, in a 40 mm band with one child at 10 to 20
// mm, items from 0 to 20 print first and the child starts 10 mm down. Items from 20 mm print where
// the child ended, leaving a tail of 20 mm.
void PageGenerator::printFlowingBand(Band& band, BodyRun& run,
                                     const std::vector<SubReport*>& children)
{
    BandLayout layout;
    layoutBand(band, run, layout);
    // Items are placed by segments: the items down to the bottom of each
    // child report go with the part of the band where that child starts;
    // the rest follow where the last child ended.
    double previousBottom = 0.0;
    double segmentStart = m_y;
    for (SubReport* child : children) {
        const QRectF frame = child->geometryMm();
        // The space between the previous child's bottom and this child's top.
        const double head = std::max(0.0, frame.top() - previousBottom);
        // When the head cannot fit, a new page starts, unless the page is empty already.
        if (m_pageHasContent && segmentStart + head > m_contentBottom + Epsilon) {
            newPage();
            segmentStart = m_y;
        }
        // The band starts where its first segment prints.
        if (child == children.front())
            placeOutlineMarks(segmentStart);
        for (const auto& placed : layout.items) {
            const double top = placed.item->geometryMm().top();
            // Items beside or above this child, down to its bottom, shift by segmentStart -
            // previousBottom.
            if (top + Epsilon >= previousBottom && top < frame.bottom() - Epsilon)
                emitPlaced(placed, run, run.x, segmentStart - previousBottom);
        }
        // Marked as content so that breaks inside the child behave as below printed material.
        m_pageHasContent = true;
        m_y = segmentStart + head;
        // The child body may run over many pages; m_y is where it ended.
        runBody(child->childReport(), run.x + frame.left());
        segmentStart = m_y;
        previousBottom = frame.bottom();
    }
    // The rest of the band below the last child, or further when an item there reaches lower.
    double tail = std::max(0.0, band.heightMm() - previousBottom);
    for (const auto& placed : layout.items)
        if (placed.item->geometryMm().top() + Epsilon >= previousBottom)
            tail = std::max(tail, placed.top + placed.height - previousBottom);
    if (tail > 0 && m_pageHasContent && segmentStart + tail > m_contentBottom + Epsilon) {
        newPage();
        segmentStart = m_y;
    }
    for (const auto& placed : layout.items)
        if (placed.item->geometryMm().top() + Epsilon >= previousBottom)
            emitPlaced(placed, run, run.x, segmentStart - previousBottom);
    m_y = segmentStart + tail;
    m_pageHasContent = true;
}

// Fills in the band's items with memo text wrapped and measured. A memo that needs more height
// than its frame grows when it stretches. Every other item whose top is at or below that memo's
// original bottom moves down by the largest growth of any such memo. The band grows by the largest
// growth overall. For example, a memo at 5 to 10 mm that needs 20 mm grows by 10, so an item at 12
// moves to 22 and a 30 mm band becomes 40.
void PageGenerator::layoutBand(Band& band, BodyRun& run, BandLayout& layout)
{
    layout.run = &run;
    layout.height = band.heightMm();
    // Memos grow downwards; whatever stands below a memo moves down by as
    // much as that memo grew.
    struct Growth
    {
        const ReportItem* memo;
        double bottom;
        double grow;
    };
    std::vector<Growth> growths;
    for (const auto& owned : band.items()) {
        ReportItem* item = owned.get();
        // Sub-reports are printed by printFlowingBand, not as items.
        if (!item->isVisible() || dynamic_cast<SubReport*>(item))
            continue;
        BandLayout::Placed placed{item, item->geometryMm().top(), item->geometryMm().height(), {}};
        if (auto* memo = dynamic_cast<Memo*>(item)) {
            QString text = memo->text();
            if (!memo->field().empty()) {
                Pipeline* pipeline = pipelineOf(memo->pipeline(), run);
                // Field text is formatted with an empty display format.
                text =
                    pipeline
                        ? formatValue(pipeline->value(fieldIndexOf(memo, *pipeline, memo->field())),
                                      QString(), m_locale)
                        : QString();
            }
            const double width = item->geometryMm().width();
            // Empty text gives no lines and never grows the memo.
            placed.lines = text.isEmpty() ? QStringList() : wrapText(text, memo->font(), width);
            const double needed = double(placed.lines.size()) * lineSpacingMm(memo->font());
            if (memo->stretch() && needed > placed.height) {
                growths.push_back({item, item->geometryMm().bottom(), needed - placed.height});
                placed.height = needed;
            }
        }
        layout.items.push_back(std::move(placed));
    }
    double maxGrow = 0.0;
    for (const Growth& g : growths)
        maxGrow = std::max(maxGrow, g.grow);
    for (auto& placed : layout.items) {
        double shift = 0.0;
        for (const Growth& g : growths)
            if (g.memo != placed.item && placed.item->geometryMm().top() + Epsilon >= g.bottom)
                shift = std::max(shift, g.grow);
        placed.top += shift;
    }
    layout.height += maxGrow;
}

void PageGenerator::emitBand(const BandLayout& layout, BodyRun& run, double x, double y)
{
    for (const auto& placed : layout.items)
        emitPlaced(placed, run, x, y);
}

// Turns one placed item into display items on the current page. The frame is the item's left edge
// plus x, and yOffset plus its laid-out top. Item types not handled below add nothing.
template <class Placed>
void PageGenerator::emitPlaced(const Placed& placed, BodyRun& run, double x, double yOffset)
{
    ReportItem& item = *placed.item;
    const QRectF frame(x + item.geometryMm().left(), yOffset + placed.top,
                       item.geometryMm().width(), placed.height);

    if (auto* memo = dynamic_cast<Memo*>(&item)) {
        const double spacing = lineSpacingMm(memo->font());
        double lineTop = frame.top();
        for (const QString& line : placed.lines) {
            // A memo that does not stretch drops every line that would cross its frame's bottom.
            if (lineTop + spacing > frame.bottom() + Epsilon && !memo->stretch())
                break;
            addText(item, memo->font(), memo->alignment(),
                    QRectF(frame.left(), lineTop, frame.width(), spacing), line);
            lineTop += spacing;
        }
        return;
    }
    if (auto* label = dynamic_cast<Label*>(&item)) {
        addText(item, label->font(), label->alignment(), frame, label->text());
        return;
    }
    if (auto* text = dynamic_cast<DataText*>(&item)) {
        addText(item, text->font(), text->alignment(), frame, dataText(*text, run));
        return;
    }
    if (auto* sum = dynamic_cast<SumField*>(&item)) {
        const double total = m_sums[sum];
        // blankWhenZero leaves a zero total out.
        if (!(sum->blankWhenZero() && total == 0.0))
            addText(item, sum->font(), sum->alignment(), frame,
                    formatValue(db::Variant::fromDouble(total), sum->displayFormat(), m_locale));
        return;
    }
    if (auto* variable = dynamic_cast<SystemVariable*>(&item)) {
        // Without a known total, the current page number stands in as the total.
        const int total = m_totalPages > 0 ? m_totalPages : m_pageNumber;
        const db::DateTime now = toDateTime(m_printTime);
        const QString& format = variable->displayFormat();
        QString text;
        switch (variable->kind()) {
        case SystemVariable::Kind::PageNumber:
            text = QString::number(m_pageNumber);
            break;
        case SystemVariable::Kind::PageCount:
            text = QString::number(total);
            break;
        case SystemVariable::Kind::PageNofM:
            // The "n of m" wording is fixed text and ignores the display format.
            text = QStringLiteral("Página %1 de %2").arg(m_pageNumber).arg(total);
            break;
        case SystemVariable::Kind::PrintDate:
            // An empty display format falls back to a default pattern per kind.
            text = formatDateTime(now, format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                                  m_locale);
            break;
        case SystemVariable::Kind::PrintTime:
            text = formatDateTime(now, format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                                  m_locale);
            break;
        case SystemVariable::Kind::PrintDateTime:
            text = formatDateTime(
                now, format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : format, m_locale);
            break;
        }
        addText(item, variable->font(), variable->alignment(), frame, text);
        return;
    }
    if (auto* rule = dynamic_cast<Rule*>(&item)) {
        DisplayItem d;
        d.kind = DisplayItem::Kind::Line;
        // A rule is a rectangle of zero thickness along the frame's top or left edge.
        d.rect = rule->orientation() == Rule::Orientation::Horizontal
                     ? QRectF(frame.left(), frame.top(), frame.width(), 0.0)
                     : QRectF(frame.left(), frame.top(), 0.0, frame.height());
        d.dotted = rule->style() == Rule::Style::Dotted;
        d.lineWidth = float(pointsToMillimetres(rule->weight()));
        d.color = rule->color().rgba();
        d.source = &item;
        m_page->items.push_back(std::move(d));
        return;
    }
    if (auto* shape = dynamic_cast<Shape*>(&item)) {
        DisplayItem d;
        d.kind = DisplayItem::Kind::Rect;
        d.rect = frame;
        d.fill = shape->color().rgba();
        // No valid outline colour means no outline; the fill colour is used in either case.
        d.outline = shape->outlineColor().isValid();
        d.color = d.outline ? shape->outlineColor().rgba() : 0;
        d.lineWidth = float(pointsToMillimetres(0.75));
        d.source = &item;
        m_page->items.push_back(std::move(d));
        return;
    }
    if (auto* image = dynamic_cast<ImageItem*>(&item)) {
        // An item without a picture adds nothing.
        if (image->picture().isNull())
            return;
        DisplayItem d;
        d.kind = DisplayItem::Kind::Image;
        d.rect = image->placedRect(frame);
        // Images are stored per page, and entries refer to them by index.
        d.image = std::int32_t(m_page->images.size());
        d.source = &item;
        m_page->images.push_back(image->picture());
        m_page->items.push_back(std::move(d));
        return;
    }
    if (auto* chart = dynamic_cast<BarChart*>(&item)) {
        emitChart(*chart, frame);
        return;
    }
    if (auto* box = dynamic_cast<CheckBoxItem*>(&item)) {
        // The box is square, with its side the shorter side of the frame, anchored top-left.
        const double side = std::min(frame.width(), frame.height());
        DisplayItem d;
        d.kind = DisplayItem::Kind::CheckBox;
        d.rect = QRectF(frame.left(), frame.top(), side, side);
        d.checked = box->isChecked();
        d.color = box->color().rgba();
        d.lineWidth = float(pointsToMillimetres(0.75));
        d.source = &item;
        m_page->items.push_back(std::move(d));
        return;
    }
}

// Adds a text entry sized by fitText, which may give a narrower font or mark the text as clipped;
// empty text adds nothing.
void PageGenerator::addText(const ReportItem& item, const QFont& font, Qt::Alignment alignment,
                            const QRectF& rect, const QString& text)
{
    if (text.isEmpty())
        return;
    const FittedText fitted = fitText(font, text, rect.width());
    DisplayItem d;
    d.kind = DisplayItem::Kind::Text;
    d.rect = rect;
    d.text = text;
    d.font = fontIndex(fitted.font);
    d.textWidth = float(fitted.widthMm);
    d.clipped = fitted.clipped;
    // Only horizontal alignment is kept.
    d.alignment = alignment & Qt::AlignHorizontal_Mask;
    d.color = item.color().rgba();
    d.source = &item;
    if (item.drillKey)
        d.drillKey = item.drillKey();
    m_page->items.push_back(std::move(d));
}

// Gives a font's index in the page's font table, adding the font when it is new; indexes are
// 16-bit.
std::uint16_t PageGenerator::fontIndex(const QFont& font)
{
    auto& fonts = m_page->fonts;
    // Items share their font's data with the page's copy, so the cheap
    // identity test finds nearly every font.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].isCopyOf(font))
            return std::uint16_t(i);
    // A font equal to one in the table but built separately still reuses that slot.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return std::uint16_t(i);
    fonts.push_back(font);
    return std::uint16_t(fonts.size() - 1);
}

// Text of a data field for the current row, after blank-when-zero and repeat suppression.
QString PageGenerator::dataText(const DataText& item, BodyRun& run)
{
    Pipeline* pipeline = pipelineOf(item.pipeline(), run);
    if (!pipeline)
        return {};
    const db::Variant value = pipeline->value(fieldIndexOf(&item, *pipeline, item.field()));
    QString text;
    if (!(item.blankWhenZero() && isNumber(value) && value.toDouble() == 0.0))
        text = formatValue(value, item.displayFormat(), m_locale);
    if (item.suppressRepeatedValues()) {
        // The first print records the text; after that, text equal to the item's last printed text
        // comes out empty. This comparison crosses group and page boundaries.
        auto [it, inserted] = m_lastValues.try_emplace(&item, text);
        if (!inserted) {
            if (it->second == text)
                return {};
            it->second = text;
        }
    }
    return text;
}

Pipeline* PageGenerator::pipelineOf(Pipeline* own, BodyRun& run) const
{
    return own ? own : run.pipeline;
}

// Field indexes are cached per item and pipeline pair. The key holds no field name, so an item's
// field must not change during a run. A null item is looked up every time and never cached.
int PageGenerator::fieldIndexOf(const ReportItem* item, Pipeline& pipeline,
                                const std::string& field)
{
    const auto key = std::make_pair(item, &pipeline);
    if (item) {
        if (auto it = m_fieldIndexes.find(key); it != m_fieldIndexes.end())
            return it->second;
    }
    const int index = pipeline.fieldIndex(field);
    if (index < 0) {
        std::string message =
            "Field '" + field + "' not found in pipeline '" + pipeline.name() + "'";
        if (item)
            message += " (item " + item->name().toStdString() + ")";
        throw ReportError(message);
    }
    if (item)
        m_fieldIndexes.emplace(key, index);
    return index;
}

void PageGenerator::newPage()
{
    // Inside a trial, a page break means the group does not fit; the throw unwinds to groupFits.
    if (m_trial > 0)
        throw TrialOverflow{};
    finishPage();
    startPage();
}

// Opens the next page: it numbers the page, sets the content area and prints the page header. It
// then reprints the headers of every open group that asks for it, outer bodies first. While these
// print, m_startingPage turns off page breaks, overflow carrying, outline marks and the content
// flag.
void PageGenerator::startPage()
{
    const PageSettings& settings = m_report.pageSettings();
    // Pages of one report hold about as many entries each.
    const std::size_t expected = m_page ? m_page->items.size() : m_lastPageItems;
    m_page = std::make_unique<Page>();
    m_page->items.reserve(expected + expected / 8);
    m_page->number = ++m_pageNumber;
    m_page->sizeMm = m_pageSize;
    m_y = settings.marginTop;
    Band& footer = m_report.pageFooter();
    // The footer's height is kept free; for example, a 297 mm page with a 10 mm bottom margin and
    // a 15 mm footer ends content at 272.
    m_contentBottom = m_pageSize.height() - settings.marginBottom -
                      (footer.isVisible() ? footer.heightMm() : 0.0);

    BodyRun pageRun;
    pageRun.body = &m_report;
    pageRun.x = m_left;
    pageRun.pipeline = m_report.pipeline();
    m_startingPage = true;
    struct Done
    {
        bool& flag;
        // Resets the flag even when a header band throws.
        ~Done() { flag = false; }
    } done{m_startingPage};
    printBand(m_report.pageHeader(), pageRun);
    for (BodyRun* run : m_stack)
        for (std::size_t level : run->activeGroups) {
            Group& group = *run->body->groups()[level];
            if (group.reprintHeaderOnNewPage())
                printBand(group.header(), *run);
        }
    // Content starts below the page header and the reprinted group headers.
    m_contentTop = m_y;
    m_pageHasContent = false;
}

// Closes the current page: it adds the page footer, then gives the page to every device and to the
// pageGenerated callback.
void PageGenerator::finishPage()
{
    Band& footer = m_report.pageFooter();
    if (footer.beforePrint)
        footer.beforePrint(footer);
    if (footer.isVisible()) {
        BodyRun pageRun;
        pageRun.body = &m_report;
        pageRun.x = m_left;
        pageRun.pipeline = m_report.pipeline();
        BandLayout layout;
        layoutBand(footer, pageRun, layout);
        // The footer sits flush above the bottom margin; memo growth extends it upward.
        emitBand(layout, pageRun, m_left,
                 m_pageSize.height() - m_report.pageSettings().marginBottom - layout.height);
    }
    m_lastPageItems = m_page->items.size();
    // m_page is empty from here until the next startPage.
    std::shared_ptr<const Page> page(std::move(m_page));
    for (ReportDevice* device : m_devices)
        device->receivePage(page);
    if (m_report.pageGenerated)
        m_report.pageGenerated(page->number);
}

} // namespace lirva::report
