/*
 * Converts an item's geometry, stored in millimetres, to and from the unit of measure of the node
 * above it. Each run-time accessor goes through unit(), which asks that holder and falls back to
 * millimetres while the item has none.
 */
#include "platform/report/ReportItem.h"

namespace lirva::report {

Report* ReportItem::report() const
{
    return m_up ? m_up->report() : nullptr;
}

Unit ReportItem::unit() const
{
    return m_up ? m_up->unit() : Unit::Millimetre;
}

double ReportItem::toMm(double value) const
{
    return toMillimetres(value, unit());
}

double ReportItem::fromMm(double value) const
{
    return fromMillimetres(value, unit());
}

double ReportItem::left() const
{
    return fromMm(m_geometry.left());
}
void ReportItem::setLeft(double value)
{
    // moveLeft keeps the width, so only the position changes; setWidth and setHeight keep the left
    // and top edges.
    m_geometry.moveLeft(toMm(value));
}
double ReportItem::top() const
{
    return fromMm(m_geometry.top());
}
void ReportItem::setTop(double value)
{
    m_geometry.moveTop(toMm(value));
}
double ReportItem::width() const
{
    return fromMm(m_geometry.width());
}
void ReportItem::setWidth(double value)
{
    m_geometry.setWidth(toMm(value));
}
double ReportItem::height() const
{
    return fromMm(m_geometry.height());
}
void ReportItem::setHeight(double value)
{
    m_geometry.setHeight(toMm(value));
}

} // namespace lirva::report
