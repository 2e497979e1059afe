#pragma once
// What a band, an item or a child report's body asks of what holds it: the
// main report it belongs to and that report's unit of measure. Each part of
// the layout holds the part above it as this, so the parts below a report do
// not include the parts above them.

#include "platform/report/Units.h"

namespace lirva::report {

class Report;

class ReportNode
{
public:
    // The main report, or nullptr while the part belongs to none.
    virtual Report* report() const = 0;
    // The unit of the main report's run-time positions; millimetres while
    // the part belongs to no report.
    virtual Unit unit() const = 0;

protected:
    ReportNode() = default;
    ReportNode(const ReportNode&) = default;
    ReportNode& operator=(const ReportNode&) = default;
    ~ReportNode() = default;
};

} // namespace lirva::report
