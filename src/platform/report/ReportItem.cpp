#include "platform/report/ReportItem.h"

#include "platform/report/Band.h"
#include "platform/report/Report.h"

namespace lirva::report {

Report* ReportItem::report() const
{
    return m_band ? m_band->report() : nullptr;
}

double ReportItem::toMm(double value) const
{
    const Report* r = report();
    return r ? toMillimetres(value, r->unit()) : value;
}

double ReportItem::fromMm(double value) const
{
    const Report* r = report();
    return r ? fromMillimetres(value, r->unit()) : value;
}

double ReportItem::left() const
{
    return fromMm(m_geometry.left());
}
void ReportItem::setLeft(double value)
{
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
