#include "platform/report/Band.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBody.h"

namespace lirva::report {

Band::Band(Kind kind, ReportBody* body, QString name)
    : m_kind(kind), m_body(body), m_name(std::move(name))
{
}

Band::~Band() = default;

Report* Band::report() const
{
    return m_body ? m_body->report() : nullptr;
}

double Band::height() const
{
    const Report* r = report();
    return r ? fromMillimetres(m_height, r->unit()) : m_height;
}

void Band::setHeight(double value)
{
    const Report* r = report();
    m_height = r ? toMillimetres(value, r->unit()) : value;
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
    m_items.push_back(std::move(item));
}

} // namespace lirva::report
