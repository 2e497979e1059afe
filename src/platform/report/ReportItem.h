#pragma once
// Base of everything placed on a band. Geometry is kept in millimetres from
// the band's top-left corner; the run-time accessors (left(), setLeft(), ...)
// read and write in the report's unit of measure.

#include "platform/report/ReportNode.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

namespace lirva::report {

class Band;
class Report;

class ReportItem : public ReportNode
{
public:
    explicit ReportItem(QString name = {}) : m_name(std::move(name)) {}
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    const QString& name() const { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

    // A hidden item prints nothing.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Geometry in millimetres, from the band's top-left corner.
    const QRectF& geometryMm() const { return m_geometry; }
    void setGeometryMm(double left, double top, double width, double height)
    {
        m_geometry = QRectF(left, top, width, height);
    }
    void setGeometryMm(const QRectF& rect) { m_geometry = rect; }

    // Geometry in the report's unit of measure (millimetres while the item
    // is on no band of a report).
    double left() const;
    void setLeft(double value);
    double top() const;
    void setTop(double value);
    double width() const;
    void setWidth(double value);
    double height() const;
    void setHeight(double value);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    // Free for the layout's own use (the window marks a loaded logo with it).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // What the printed value stands for, for a viewer that opens a figure
    // into its source rows; empty when it opens nothing. Read each time the
    // item prints, so an item of a data band can name its row. The engine
    // does not interpret it.
    std::function<QString()> drillKey;

    Band* band() const { return m_band; }
    // The main report the item belongs to, or nullptr, and its unit.
    Report* report() const override;
    Unit unit() const override;

private:
    friend class Band;
    double toMm(double value) const;
    double fromMm(double value) const;

    QString m_name;
    QRectF m_geometry;
    QColor m_color = Qt::black;
    bool m_visible = true;
    int m_tag = 0;
    Band* m_band = nullptr;
    const ReportNode* m_up = nullptr; // the band, as what holds the item
};

} // namespace lirva::report
