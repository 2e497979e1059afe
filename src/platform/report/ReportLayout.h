#pragma once
// What the page generator reads of a main report: its body, page settings,
// unit of measure, page header and footer, and the call after each page.
// Report adds the devices and the printing; the generator needs only this
// part, so the report that drives it and it do not include one another.

#include "platform/report/PageSettings.h"
#include "platform/report/ReportBody.h"
#include "platform/report/Units.h"

#include <functional>

namespace lirva::report {

class ReportLayout : public ReportBody
{
public:
    ReportLayout();
    ~ReportLayout() override;

    PageSettings& pageSettings() { return m_settings; }
    const PageSettings& pageSettings() const { return m_settings; }
    void setPageSettings(const PageSettings& settings) { m_settings = settings; }

    // The unit of run-time positions and heights (setLeft, setHeight, ...).
    Unit unit() const override { return m_unit; }
    void setUnit(Unit unit) { m_unit = unit; }

    Band& pageHeader() { return m_pageHeader; }
    Band& pageFooter() { return m_pageFooter; }

    // Called after each page is handed to the devices; throwing from it
    // cancels the generation (the devices get cancelJob()).
    std::function<void(int pageNumber)> pageGenerated;

private:
    PageSettings m_settings;
    Unit m_unit = Unit::Millimetre;
    Band m_pageHeader;
    Band m_pageFooter;
};

} // namespace lirva::report
