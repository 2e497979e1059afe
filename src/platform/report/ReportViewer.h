#pragma once
// Shows a report's pages on screen. Attach a report, generate() it: pages
// appear as they are generated (the first one long before the last); move
// through them, zoom, scroll, print.
//
// Scrolling follows the usual scroll-box sense: the vertical range is the
// height of the page image with its dead space, the visible height is the
// viewport's, so the bottom position is verticalRange() - visibleHeight();
// positions outside 0..bottom are clamped.

#include "platform/report/PageSearch.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>

#include <memory>

namespace lirva::report {

class Report;
class ScreenDevice;

class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The viewer does not own the report; attaching replaces the pages.
    void setReport(Report* report);
    Report* report() const;

    // Generates the report's pages into the viewer (runs the report's
    // before-print event). Failures are thrown to the caller; the pages
    // generated until then stay. Pages show as they come, the viewer stays
    // responsive meanwhile; cancel() stops the generation.
    void generate();
    void cancel();
    bool isGenerating() const;

    // Navigation by absolute page number (from 1); a number outside the
    // pages goes to the nearest page.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return m_page; }
    int pageCount() const;

    // Prints the report on the printer, after the print dialog.
    void print();

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // Setting a percentage switches the zoom setting to Percentage.
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(int percent);
    // The scale actually in use, in percent (page width and whole page
    // compute theirs from the viewport).
    double effectiveZoom() const;
    // One step larger or smaller (Ctrl+wheel, Ctrl+plus, Ctrl+minus), a
    // percentage from the scale in use.
    void zoomIn();
    void zoomOut();

    QString status() const { return m_status; }

    int verticalPosition() const;
    void setVerticalPosition(int position);
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int verticalRange() const;
    int horizontalRange() const;
    int verticalLineIncrement() const;
    int horizontalLineIncrement() const;
    int visibleHeight() const;
    int visibleWidth() const;

    // Space around the page, in pixels.
    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor& color);

    ScreenDevice& screenDevice() const { return *m_device; }

    // Search across the pages: every hit of the word is marked on its page,
    // the current one more strongly. The hits follow the pages as they come
    // (searchChanged after each page that brings hits).
    void setSearchText(const QString& text);
    const PageSearch& search() const { return m_search; }
    // Makes the next (previous) hit the current one, around the ends,
    // starting from the page on screen when none is current: shows its page
    // and scrolls it into view. False when there is no hit.
    bool findNext();
    bool findPrevious();

    // Figures that open: the entries of the current page that carry a drill
    // key. The pointer turns into a hand over them; a double-click on one,
    // or Enter on the one selected with Tab / Shift+Tab, asks to open it
    // (drillRequested). The viewer only tells which; what opens is the
    // caller's business.
    QString drillKeyAt(const QPoint& viewportPosition) const;
    QString selectedDrillKey() const;
    // Selects the next (or previous) figure of the page; false past the
    // last (or first), which leaves no figure selected.
    bool selectNextDrillItem(bool forward);
    // The centre of the figure with that key on the viewport; a null point
    // when the current page does not show it.
    QPoint drillItemPosition(const QString& key) const;

signals:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString& status);
    // The scale changed (a zoom step or a new zoom setting).
    void zoomChanged();
    // Pages were added to the viewer (pageCount() pages so far).
    void pagesAdded(int pageCount);
    // The hits or the current hit changed.
    void searchChanged();

    // A figure was double-clicked, or Enter pressed on the selected one.
    void drillRequested(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The wheel scrolls on from one page to the next (past the bottom, the
    // next page's top; past the top, the previous page's bottom); with Ctrl
    // it zooms.
    void wheelEvent(QWheelEvent* event) override;
    // A viewer that is closed stops generating.
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab walks through the page's figures before it leaves the viewer.
    bool focusNextPrevChild(bool next) override;

private:
    void onPageAdded(int number);
    void showHit(const SearchHit* hit);
    void setStatus(const QString& status);
    void changePage(int number);
    void updateGeometryOfContent();
    QSizeF pageSizeMm() const;
    double scale() const; // device pixels per millimetre
    QSize contentSize() const;
    const QImage& pageImage();
    // Where the page's top-left corner is drawn on the viewport.
    QPoint pageOrigin() const;
    QRectF viewportRect(const QRectF& rectMm) const;
    // Index in the current page's entries of the figure under the point; -1 for none.
    int drillItemAt(const QPoint& viewportPosition) const;

    QPointer<Report> m_report;
    ScreenDevice* m_device;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_deadSpace = 30;
    QColor m_pageColor = Qt::white;
    QString m_status;
    bool m_cancelRequested = false;
    bool m_generating = false;
    QImage m_cache; // the current page at the current zoom
    int m_cachePage = 0;
    double m_cacheScale = 0.0;
    qint64 m_lastEventPump = 0;
    PageSearch m_search;
    int m_selectedDrill = -1; // index in the current page's entries, -1: none
};

} // namespace lirva::report
