/*
 * Keeps a band's height in millimetres and converts it through the unit of whatever holds the
 * band; report and unit come from that holder, and each adopted item gets the band as both its
 * band and its parent.
 */
#include "platform/report/Band.h"

namespace lirva::report {

Band::Band(Kind kind, ReportBody* body, const ReportNode* up, QString name)
    : m_kind(kind), m_body(body), m_up(up), m_name(std::move(name))
{
}

Band::~Band() = default;

Report* Band::report() const
{
    return m_up ? m_up->report() : nullptr;
}

Unit Band::unit() const
{
    // Without a holder the unit is millimetres, so height() returns the stored value unchanged.
    return m_up ? m_up->unit() : Unit::Millimetre;
}

double Band::height() const
{
    return fromMillimetres(m_height, unit());
}

void Band::setHeight(double value)
{
    m_height = toMillimetres(value, unit());
}

ReportItem* Band::findItem(const QString& name) const
{
    for (const auto& item : m_items)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

void Band::adopt(std::unique_ptr<ReportItem> item)
{
    item->m_band = this;
    item->m_up = this;
    m_items.push_back(std::move(item));
}

} // namespace lirva::report
