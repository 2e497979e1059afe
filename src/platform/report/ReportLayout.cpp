/*
 * Creates the layout's page-header and page-footer bands, handing each the layout itself twice and
 * a fixed name.
 */
#include "platform/report/ReportLayout.h"

namespace lirva::report {

ReportLayout::ReportLayout()
    : m_pageHeader(Band::Kind::PageHeader, this, this, QStringLiteral("PageHeader")),
      m_pageFooter(Band::Kind::PageFooter, this, this, QStringLiteral("PageFooter"))
{
}

ReportLayout::~ReportLayout() = default;

} // namespace lirva::report
