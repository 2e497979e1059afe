/*
 * Builds navigation and lookup by field name on top of the virtual row and field accessors that
 * each pipeline implements.
 */
#include "platform/report/Pipeline.h"

#include "platform/report/ReportError.h"

namespace lirva::report {

void Pipeline::first()
{
    // On an empty pipeline this does nothing, because setCurrentRow takes only a row in range.
    if (rowCount() > 0)
        setCurrentRow(0);
}

bool Pipeline::next()
{
    const int row = currentRow();
    if (row < 0 || row + 1 >= rowCount())
        return false;
    setCurrentRow(row + 1);
    return true;
}

db::Variant Pipeline::fieldValue(const std::string& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw ReportError("Field '" + name + "' not found in pipeline '" + m_name + "'");
    return value(index);
}

} // namespace lirva::report
