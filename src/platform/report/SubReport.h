#pragma once
// A child report inside a band. It prints all rows of its own pipeline with
// its own groups, detail and summary from the item's top, across as many
// pages as it needs; items of the band placed below it move down by as much
// as it grows beyond the item's height. Its bands are placed from the
// item's left edge.

#include "platform/report/ReportBody.h"
#include "platform/report/ReportItem.h"

namespace lirva::report {

class SubReport : public ReportItem
{
public:
    explicit SubReport(QString name = {});
    ~SubReport() override;

    ReportBody& childReport() { return m_child; }
    const ReportBody& childReport() const { return m_child; }

private:
    ReportBody m_child;
};

} // namespace lirva::report
