/*
 * Constructs the item with its embedded child report body, passing this item twice.
 */
#include "platform/report/SubReport.h"

namespace lirva::report {

SubReport::SubReport(QString name) : ReportItem(std::move(name)), m_child(this, this) {}

SubReport::~SubReport() = default;

} // namespace lirva::report
