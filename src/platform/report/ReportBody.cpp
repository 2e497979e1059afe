/*
 * Holds one report body's title, groups, detail and summary bands. report and unit are answered by
 * the node above; without one there is no report and the unit is millimetres.
 */
#include "platform/report/ReportBody.h"

#include "platform/report/Band.h"

namespace lirva::report {

ReportBody::ReportBody(SubReport* holder, const ReportNode* up)
    : m_holder(holder), m_up(up), m_title(Band::Kind::Title, this, this, QStringLiteral("Title")),
      m_detail(Band::Kind::Detail, this, this, QStringLiteral("Detail")),
      m_summary(Band::Kind::Summary, this, this, QStringLiteral("Summary"))
{
}

ReportBody::~ReportBody() = default;

Group& ReportBody::addGroup(QString name)
{
    // Each new group is appended, so it becomes the innermost. The unique_ptr keeps the returned
    // reference valid as the vector grows.
    m_groups.push_back(std::make_unique<Group>(this, this, std::move(name)));
    return *m_groups.back();
}

Group* ReportBody::findGroup(const QString& name) const
{
    // Returns the first group whose name matches exactly, or nullptr.
    for (const auto& group : m_groups)
        if (group->name() == name)
            return group.get();
    return nullptr;
}

Report* ReportBody::report() const
{
    return m_up ? m_up->report() : nullptr;
}

Unit ReportBody::unit() const
{
    return m_up ? m_up->unit() : Unit::Millimetre;
}

std::vector<Band*> ReportBody::bands()
{
    // Group headers run outermost first and footers innermost first. Groups A then B give Title, A
    // header, B header, Detail, B footer, A footer, Summary.
    std::vector<Band*> result{&m_title};
    for (auto& group : m_groups)
        result.push_back(&group->header());
    result.push_back(&m_detail);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        result.push_back(&(*it)->footer());
    result.push_back(&m_summary);
    return result;
}

} // namespace lirva::report
