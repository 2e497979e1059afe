/*
 * Drives a report's generation into a screen device and paints the current page from it.
 * generate() swaps the report's pageGenerated callback for one that pumps the event loop and
 * throws to cancel, then puts the old one back. Pages reach the viewer through the device's
 * pageAdded signal, which feeds navigation and the search. Painting goes through scale(), decided
 * by the zoom setting, viewport size and dead space, and through a cached page image rebuilt when
 * the page or the scale changes. Drill figures are hit-tested by mapping the page's entries
 * through viewportRect(), and walked with Tab in reading order.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ScreenDevice.h"
#include "platform/report/Units.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lirva::report {

namespace {

// Pixels one arrow press or wheel line scrolls, on both bars.
constexpr int LineIncrement = 20;
// While pages are generated the viewer answers the user this often.
constexpr qint64 EventPumpMs = 40;

// Thrown from the pageGenerated hook to unwind generation after the user cancelled; generate()
// catches this type separately from real failures.
struct GenerationCancelled
{
};

} // namespace

// The screen device is a child of the viewer; its pageAdded signal drives onPageAdded, so the
// first page shows while the rest are still being generated.
ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent), m_device(new ScreenDevice(this))
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(LineIncrement);
    verticalScrollBar()->setSingleStep(LineIncrement);
    // Tracking lets mouseMoveEvent switch the cursor over drill figures without a button held.
    viewport()->setMouseTracking(true);
    connect(m_device, &ScreenDevice::pageAdded, this, [this](int number) { onPageAdded(number); });
    // A new generation replaces the pages, and with them the hits.
    connect(m_device, &ScreenDevice::jobStarted, this, [this] {
        m_search.clearPages();
        emit searchChanged();
    });
}

ReportViewer::~ReportViewer()
{
    if (m_report)
        m_report->detachDevice(m_device);
}

void ReportViewer::setReport(Report* report)
{
    if (m_report)
        m_report->detachDevice(m_device);
    m_report = report;
    if (report)
        report->attachDevice(m_device);
    // Everything tied to the old pages is reset: device pages, search hits, the cached image and
    // the page number, so the next page 1 counts as a new page in changePage.
    m_device->clear();
    m_search.clearPages();
    emit searchChanged();
    m_cache = QImage();
    m_page = 0;
    updateGeometryOfContent();
    viewport()->update();
}

Report* ReportViewer::report() const
{
    return m_report.data();
}

bool ReportViewer::isGenerating() const
{
    return m_generating;
}

void ReportViewer::cancel()
{
    // Only a flag; the hook checks it after each page, so generation stops once the page being
    // made is finished.
    if (m_generating)
        m_cancelRequested = true;
}

void ReportViewer::generate()
{
    if (!m_report)
        throw ReportError("No report is attached to the viewer");
    // A nested call, possible through processEvents in the hook, returns at once instead of
    // starting a second generation.
    if (m_generating)
        return;
    m_generating = true;
    m_cancelRequested = false;
    // Page 0 means nothing shown yet, so changePage(1) for the first page that arrives takes
    // effect.
    m_page = 0;
    m_cache = QImage();
    setStatus(tr("Gerando páginas..."));

    Report* report = m_report.data();
    // The report's own callback is moved out for the run and handed back by Restore; the viewer's
    // hook does not call it meanwhile.
    auto previous = std::move(report->pageGenerated);
    m_lastEventPump = 0;
    // Example: pages finished at 0, 15, 30 and 45 ms pump events at page 1 and at 45 ms, the first
    // moment 40 ms have passed since the last pump.
    report->pageGenerated = [this](int number) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The first page shows at once; afterwards the user is answered
        // between pages at a steady pace.
        if (number == 1 || now - m_lastEventPump >= EventPumpMs) {
            setStatus(tr("Gerando página %1").arg(number));
            // Lets paints, scrolling and cancel() run between pages; this is also where a
            // reentrant generate() could arrive.
            QCoreApplication::processEvents();
            m_lastEventPump = QDateTime::currentMSecsSinceEpoch();
        }
        if (m_cancelRequested)
            throw GenerationCancelled{};
    };
    // Restores the report's callback and clears m_generating on every way out of the block:
    // finished, cancelled or thrown.
    struct Restore
    {
        ReportViewer* viewer;
        Report* report;
        std::function<void(int)> previous;
        ~Restore()
        {
            report->pageGenerated = std::move(previous);
            viewer->m_generating = false;
        }
    };
    bool cancelled = false;
    {
        Restore restore{this, report, std::move(previous)};
        try {
            // A failure other than cancelling sets the failure status and is rethrown; Restore's
            // destructor still runs as the exception leaves the block.
            report->generate(*m_device);
        } catch (const GenerationCancelled&) {
            cancelled = true;
        } catch (...) {
            setStatus(tr("Falha ao gerar o relatório"));
            throw;
        }
    }
    // The block has closed, so the callback is back and m_generating is false before the page and
    // status are settled.
    updateGeometryOfContent();
    // Shows page 1 now when no earlier pageAdded for page 1 did it.
    if (m_page == 0 && pageCount() > 0)
        changePage(1);
    if (cancelled)
        setStatus(tr("Geração interrompida: %1 páginas").arg(pageCount()));
    else
        setStatus(tr("Página %1 de %2").arg(m_page).arg(pageCount()));
    viewport()->update();
}

int ReportViewer::pageCount() const
{
    return m_device->pageCount();
}

// Page 1 sets the scroll ranges and shows at once; later pages only feed the search, so the user
// stays on whatever page they moved to meanwhile.
void ReportViewer::onPageAdded(int number)
{
    if (number == 1) {
        updateGeometryOfContent();
        changePage(1);
    }
    if (auto page = m_device->page(number)) {
        // searchChanged goes out only when the new page brought hits, found by comparing the count
        // before and after.
        const int before = m_search.count();
        m_search.addPage(*page);
        if (m_search.count() != before)
            emit searchChanged();
    }
    emit pagesAdded(pageCount());
}

void ReportViewer::setSearchText(const QString& text)
{
    if (text == m_search.text())
        return;
    m_search.setText(text);
    viewport()->update();
    emit searchChanged();
}

bool ReportViewer::findNext()
{
    // With no page shown (0), the search starts from page 1.
    const SearchHit* hit = m_search.next(std::max(1, m_page));
    showHit(hit);
    return hit != nullptr;
}

bool ReportViewer::findPrevious()
{
    const SearchHit* hit = m_search.previous(std::max(1, m_page));
    showHit(hit);
    return hit != nullptr;
}

void ReportViewer::showHit(const SearchHit* hit)
{
    if (!hit)
        return;
    // A hit on another page shows that page from its top, as it is shown
    // when the search first lands on it; then scrolled only as far as
    // needed: a hit already in sight stays still, one out of sight comes to
    // a third of the view's height.
    const bool otherPage = hit->page != m_page;
    // changePage clamps the number and, for the page already shown, returns without touching the
    // scroll.
    changePage(hit->page);
    if (otherPage)
        verticalScrollBar()->setValue(0);
    const double s = scale();
    // The hit in content pixels: dead space plus millimetres times scale, start floored and size
    // ceiled so the whole hit is covered. Example: at 4 px/mm and dead space 30, a hit 10 mm from
    // the top starts at 70.
    const QRect inContent(int(std::floor(m_deadSpace + hit->rectMm.left() * s)),
                          int(std::floor(m_deadSpace + hit->rectMm.top() * s)),
                          int(std::ceil(hit->rectMm.width() * s)),
                          int(std::ceil(hit->rectMm.height() * s)));
    QScrollBar* vertical = verticalScrollBar();
    // Scrolled only when part of the hit lies outside the view. Example: view 600 high, hit top at
    // 1500 and out of sight: position becomes 1500 - 200 = 1300.
    if (inContent.top() < vertical->value() ||
        inContent.bottom() > vertical->value() + visibleHeight())
        vertical->setValue(inContent.top() - visibleHeight() / 3);
    QScrollBar* horizontal = horizontalScrollBar();
    if (inContent.left() < horizontal->value() ||
        inContent.right() > horizontal->value() + visibleWidth())
        horizontal->setValue(inContent.left() - visibleWidth() / 3);
    viewport()->update();
    emit searchChanged();
}

void ReportViewer::firstPage()
{
    changePage(1);
}

void ReportViewer::priorPage()
{
    changePage(m_page - 1);
}

void ReportViewer::nextPage()
{
    changePage(m_page + 1);
}

void ReportViewer::lastPage()
{
    changePage(pageCount());
}

void ReportViewer::gotoPage(int absolutePageNo)
{
    changePage(absolutePageNo);
}

// All navigation comes through here: clamps to 1..pageCount, returns for no pages or the same
// page, and drops the cached image and the drill selection because they belong to the old page.
void ReportViewer::changePage(int number)
{
    const int count = pageCount();
    if (count == 0)
        return;
    number = std::clamp(number, 1, count);
    if (number == m_page)
        return;
    m_page = number;
    m_cache = QImage();
    m_selectedDrill = -1;
    updateGeometryOfContent();
    viewport()->update();
    emit pageChanged(m_page);
    // While generating, the hook's status text is left in place.
    if (!m_generating)
        setStatus(tr("Página %1 de %2").arg(m_page).arg(count));
}

void ReportViewer::print()
{
    if (!m_report)
        throw ReportError("No report is attached to the viewer");
    if (m_generating)
        return;
    // The device type and dialog flag are switched only for this print and put back by Restore
    // however print() ends, exceptions included.
    Report* report = m_report.data();
    const QString device = report->deviceType();
    const bool dialog = report->showPrintDialog();
    report->setDeviceType(QStringLiteral("Printer"));
    report->setShowPrintDialog(true);
    report->setDialogParent(this);
    struct Restore
    {
        Report* report;
        QString device;
        bool dialog;
        ~Restore()
        {
            report->setDeviceType(device);
            report->setShowPrintDialog(dialog);
        }
    } restore{report, device, dialog};
    report->print();
}

// fx and fy are the fractions of the content at the view's centre before the change; the bars are
// set so the same fractions sit at the centre after. Example: content 1000 wide, view 400, scroll
// 100: fx = 0.3; content becomes 2000, scroll 600 - 200 = 400.
void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    // The point of the page in the middle of the view stays there.
    const QSize antes = contentSize();
    const QSize vista = viewport()->size();
    const double fx = antes.width() > 0
                          ? (horizontalScrollBar()->value() + vista.width() / 2.0) / antes.width()
                          : 0.5;
    // With no content yet the vertical point falls back to the top while the horizontal one takes
    // the middle.
    const double fy = antes.height() > 0
                          ? (verticalScrollBar()->value() + vista.height() / 2.0) / antes.height()
                          : 0.0;
    m_zoomSetting = setting;
    m_cache = QImage();
    updateGeometryOfContent();
    const QSize depois = contentSize();
    horizontalScrollBar()->setValue(int(std::lround(fx * depois.width() - vista.width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(fy * depois.height() - vista.height() / 2.0)));
    viewport()->update();
    emit zoomChanged();
}

void ReportViewer::zoomIn()
{
    // A quarter larger, at least one percent. Example: 100 becomes 125; 3 becomes 4, since 3 * 5 /
    // 4 is 3 in integers.
    const int atual = int(std::lround(effectiveZoom()));
    setZoomPercentage(std::max(atual + 1, atual * 5 / 4));
}

void ReportViewer::zoomOut()
{
    const int atual = int(std::lround(effectiveZoom()));
    // A fifth smaller, at least one percent, not below 10. Example: 100 becomes 80; 12 gives
    // min(11, 9) = 9, raised to 10.
    setZoomPercentage(std::max(10, std::min(atual - 1, atual * 4 / 5)));
}

void ReportViewer::wheelEvent(QWheelEvent* event)
{
    const int passo = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        if (passo > 0)
            zoomIn();
        else if (passo < 0)
            zoomOut();
        event->accept();
        return;
    }
    QScrollBar* barra = verticalScrollBar();
    // Scrolling down at the bottom turns to the next page's top, up at the top to the previous
    // page's bottom; the bar is set after changePage, which has already given it the new page's
    // range.
    if (passo < 0 && barra->value() >= barra->maximum() && m_page < pageCount()) {
        changePage(m_page + 1);
        barra->setValue(barra->minimum());
        event->accept();
        return;
    }
    if (passo > 0 && barra->value() <= barra->minimum() && m_page > 1) {
        changePage(m_page - 1);
        barra->setValue(barra->maximum());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ReportViewer::setZoomPercentage(int percent)
{
    // Clamped to 1..1000 before the switch, which also keeps the view's centre and repaints.
    m_zoomPercentage = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

QSizeF ReportViewer::pageSizeMm() const
{
    // The shown page's own size first, then the report's page settings, then A4 portrait in
    // millimetres.
    if (auto page = m_device->page(m_page))
        return page->sizeMm;
    if (m_report)
        return m_report->pageSettings().pageSizeMm();
    return {210.0, 297.0};
}

// Pixels per millimetre. Example: viewport 860 wide, dead space 30, page 200 mm wide: PageWidth
// gives 800 / 200 = 4. Percentage scales the screen's logical DPI converted to millimetres.
double ReportViewer::scale() const
{
    const QSizeF page = pageSizeMm();
    const double room = 2.0 * m_deadSpace;
    // max(1, ...) keeps the scale positive when the viewport is smaller than the dead space.
    const double width = std::max(1.0, viewport()->width() - room);
    const double height = std::max(1.0, viewport()->height() - room);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return width / page.width();
    case ZoomSetting::WholePage:
        return std::min(width / page.width(), height / page.height());
    case ZoomSetting::Percentage:
        break;
    }
    return m_zoomPercentage / 100.0 * logicalDpiX() / MillimetresPerInch;
}

// The Percentage formula inverted, so fitted zooms report their percent too.
double ReportViewer::effectiveZoom() const
{
    return scale() * MillimetresPerInch / logicalDpiX() * 100.0;
}

QSize ReportViewer::contentSize() const
{
    // Page pixels rounded up, plus dead space on both sides, as the scroll ranges expect.
    const QSizeF page = pageSizeMm() * scale();
    return {int(std::ceil(page.width())) + 2 * m_deadSpace,
            int(std::ceil(page.height())) + 2 * m_deadSpace};
}

void ReportViewer::updateGeometryOfContent()
{
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // Content smaller than the view gives a range of 0 rather than a negative one.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

const QImage& ReportViewer::pageImage()
{
    const double s = scale();
    // Valid only for the same page at exactly the same scale; under PageWidth or WholePage a
    // resize changes the scale and rebuilds the image on the next paint.
    if (!m_cache.isNull() && m_cachePage == m_page && m_cacheScale == s)
        return m_cache;
    m_cache = QImage();
    auto page = m_device->page(m_page);
    if (!page)
        return m_cache;
    const QSize size(int(std::ceil(page->sizeMm.width() * s)),
                     int(std::ceil(page->sizeMm.height() * s)));
    if (size.isEmpty())
        return m_cache;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image's resolution is the zoomed screen's, so fonts in points come
    // out at the zoomed size.
    const int dotsPerMetre = int(std::lround(s * 1000.0));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(m_pageColor);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // renderPage receives dots per inch on both axes, derived from pixels per millimetre.
        renderPage(painter, *page, s * MillimetresPerInch, s * MillimetresPerInch);
    }
    m_cache = std::move(image);
    m_cachePage = m_page;
    m_cacheScale = s;
    return m_cache;
}

// A page narrower than the viewport is centred and ignores horizontal scroll. Example: viewport
// 1000, page 600 px, dead space 30: content 660 < 1000, so left = 200.
QPoint ReportViewer::pageOrigin() const
{
    const QSizeF page = pageSizeMm() * scale();
    const int width = int(std::ceil(page.width()));
    int left = m_deadSpace - horizontalScrollBar()->value();
    if (contentSize().width() < viewport()->width())
        left = (viewport()->width() - width) / 2;
    return {left, m_deadSpace - verticalScrollBar()->value()};
}

// Every highlight and hit test goes through this mapping, so they follow zoom and scroll together
// with the page.
QRectF ReportViewer::viewportRect(const QRectF& rectMm) const
{
    const double s = scale();
    const QPointF origin = pageOrigin();
    return {origin.x() + rectMm.left() * s, origin.y() + rectMm.top() * s, rectMm.width() * s,
            rectMm.height() * s};
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QImage& image = pageImage();
    if (image.isNull())
        return;
    const QPoint origin = pageOrigin();
    // A shadow offset 3 pixels down and right, drawn first so the page covers all of it but the
    // edges.
    painter.fillRect(QRect(origin.x() + 3, origin.y() + 3, image.width(), image.height()),
                     palette().shadow());
    painter.drawImage(origin, image);

    // The hits of the search over the page, the current one stronger; the
    // text stays readable through them.
    const auto [first, last] = m_search.hitsOnPage(m_page);
    if (first != last) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = first; i < last; ++i) {
            const QRectF onScreen = viewportRect(m_search.hits()[std::size_t(i)].rectMm);
            const bool current = i == m_search.current();
            painter.setPen(current ? QPen(QColor(200, 90, 0), 2.0) : Qt::NoPen);
            painter.setBrush(current ? QColor(255, 140, 0, 120) : QColor(255, 225, 0, 110));
            // Widened a pixel left and right around the text.
            painter.drawRect(onScreen.adjusted(-1.0, 0.0, 1.0, 0.0));
        }
        painter.restore();
    }
    // The selection is an index into the current page's entries, checked against their count
    // before use.
    if (m_selectedDrill >= 0) {
        auto page = m_device->page(m_page);
        if (page && m_selectedDrill < int(page->items.size())) {
            const QRectF around =
                viewportRect(page->items[std::size_t(m_selectedDrill)].drawnRect())
                    .adjusted(-2, -1, 2, 1);
            QPen pen(palette().color(QPalette::Highlight), 2);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(around);
        }
    }
}

int ReportViewer::drillItemAt(const QPoint& viewportPosition) const
{
    auto page = m_device->page(m_page);
    if (!page)
        return -1;
    // The first entry in drawing order that carries a key and contains the point wins; each
    // rectangle gets a pixel of margin.
    for (std::size_t i = 0; i < page->items.size(); ++i) {
        const DisplayItem& item = page->items[i];
        if (!item.drillKey.isEmpty() &&
            viewportRect(item.drawnRect()).adjusted(-1, -1, 1, 1).contains(viewportPosition))
            return int(i);
    }
    return -1;
}

QString ReportViewer::drillKeyAt(const QPoint& viewportPosition) const
{
    const int index = drillItemAt(viewportPosition);
    // A non-negative index means drillItemAt found the current page, so the page lookup here
    // yields it again.
    return index < 0 ? QString() : m_device->page(m_page)->items[std::size_t(index)].drillKey;
}

QString ReportViewer::selectedDrillKey() const
{
    auto page = m_device->page(m_page);
    if (!page || m_selectedDrill < 0 || m_selectedDrill >= int(page->items.size()))
        return {};
    return page->items[std::size_t(m_selectedDrill)].drillKey;
}

bool ReportViewer::selectNextDrillItem(bool forward)
{
    auto page = m_device->page(m_page);
    if (!page)
        return false;
    // The figures in reading order (top to bottom, then left to right), as
    // the eye goes through the page, not in drawing order.
    std::vector<int> figures;
    for (std::size_t i = 0; i < page->items.size(); ++i)
        if (!page->items[i].drillKey.isEmpty())
            figures.push_back(int(i));
    // Tops within half a millimetre count as one row, ordered by left edge; stable_sort keeps
    // drawing order among equals.
    std::stable_sort(figures.begin(), figures.end(), [&](int a, int b) {
        const QRectF& ra = page->items[std::size_t(a)].rect;
        const QRectF& rb = page->items[std::size_t(b)].rect;
        if (std::abs(ra.top() - rb.top()) > 0.5)
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    // A selection not among the figures, none or left from an earlier page, starts at the first or
    // last; stepping past either end clears it and returns false, which lets Tab leave the viewer.
    auto at = std::find(figures.begin(), figures.end(), m_selectedDrill);
    int next = -1;
    if (at == figures.end()) {
        if (!figures.empty())
            next = forward ? figures.front() : figures.back();
    } else if (forward) {
        if (std::next(at) != figures.end())
            next = *std::next(at);
    } else if (at != figures.begin()) {
        next = *std::prev(at);
    }
    m_selectedDrill = next;
    if (next >= 0) {
        // Scrolled into view when it is not.
        const QRectF r = viewportRect(page->items[std::size_t(next)].drawnRect());
        // Centres the figure on each axis where it lies partly outside the viewport.
        if (r.top() < 0 || r.bottom() > viewport()->height())
            setVerticalPosition(verticalPosition() + int(r.center().y()) -
                                viewport()->height() / 2);
        if (r.left() < 0 || r.right() > viewport()->width())
            setHorizontalPosition(horizontalPosition() + int(r.center().x()) -
                                  viewport()->width() / 2);
    }
    viewport()->update();
    return next >= 0;
}

QPoint ReportViewer::drillItemPosition(const QString& key) const
{
    auto page = m_device->page(m_page);
    if (!page || key.isEmpty())
        return {};
    for (const DisplayItem& item : page->items)
        if (item.drillKey == key)
            return viewportRect(item.drawnRect()).center().toPoint();
    return {};
}

void ReportViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (drillItemAt(event->position().toPoint()) >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ReportViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = drillItemAt(event->position().toPoint());
    // Double-clicks off a figure, or with another button, keep the base class's handling.
    if (index < 0 || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_selectedDrill = index;
    viewport()->update();
    event->accept();
    emit drillRequested(selectedDrillKey());
}

void ReportViewer::keyPressEvent(QKeyEvent* event)
{
    // Enter opens the selected figure only when one is selected; other keys go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !selectedDrillKey().isEmpty()) {
        event->accept();
        emit drillRequested(selectedDrillKey());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool ReportViewer::focusNextPrevChild(bool next)
{
    // Called for Tab while the viewer has the focus.
    if (selectNextDrillItem(next))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, and under PageWidth or WholePage the scale
    // does too.
    updateGeometryOfContent();
}

void ReportViewer::hideEvent(QHideEvent* event)
{
    // Stops generation after the page in progress, through the flag the hook reads.
    cancel();
    QAbstractScrollArea::hideEvent(event);
}

// pageOrigin reads the bar values on each paint, so a full repaint replaces the base class's pixel
// scrolling.
void ReportViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportViewer::setStatus(const QString& status)
{
    // statusChanged fires only when the text actually differs.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

int ReportViewer::verticalPosition() const
{
    return verticalScrollBar()->value();
}

void ReportViewer::setVerticalPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

int ReportViewer::horizontalPosition() const
{
    return horizontalScrollBar()->value();
}

void ReportViewer::setHorizontalPosition(int position)
{
    horizontalScrollBar()->setValue(position);
}

int ReportViewer::verticalRange() const
{
    return verticalScrollBar()->maximum() + visibleHeight();
}

int ReportViewer::horizontalRange() const
{
    return horizontalScrollBar()->maximum() + visibleWidth();
}

int ReportViewer::verticalLineIncrement() const
{
    return verticalScrollBar()->singleStep();
}

int ReportViewer::horizontalLineIncrement() const
{
    return horizontalScrollBar()->singleStep();
}

int ReportViewer::visibleHeight() const
{
    return viewport()->height();
}

int ReportViewer::visibleWidth() const
{
    return viewport()->width();
}

void ReportViewer::setDeadSpace(int pixels)
{
    // Negative values become 0; the image and scroll ranges are redone for the new margin.
    m_deadSpace = std::max(0, pixels);
    m_cache = QImage();
    updateGeometryOfContent();
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color)
{
    // The cache is dropped because the image is filled with the page colour when it is built.
    m_pageColor = color;
    m_cache = QImage();
    viewport()->update();
}

} // namespace lirva::report
