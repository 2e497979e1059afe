#include "platform/report/Group.h"

namespace lirva::report {

Group::Group(ReportBody* body, QString name)
    : m_name(name), m_header(Band::Kind::GroupHeader, body, name + QStringLiteral("Header")),
      m_footer(Band::Kind::GroupFooter, body, name + QStringLiteral("Footer"))
{
}

} // namespace lirva::report
