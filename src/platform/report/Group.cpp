/*
 * Builds the group's header and footer bands, named as the group name plus "Header" or "Footer".
 */
#include "platform/report/Group.h"

namespace lirva::report {

Group::Group(ReportBody* body, const ReportNode* up, QString name)
    : m_name(name), m_header(Band::Kind::GroupHeader, body, up, name + QStringLiteral("Header")),
      m_footer(Band::Kind::GroupFooter, body, up, name + QStringLiteral("Footer"))
{
}

} // namespace lirva::report
