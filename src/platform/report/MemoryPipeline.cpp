/*
 * Holds rows as vectors of values, one per field, plus a current-row index that value() reads
 * from. Every row is checked against the field count when added. Changing the fields drops all
 * rows. Field names are matched with db::sameName, and reads outside the data give a null value
 * instead of failing.
 */
#include "platform/report/MemoryPipeline.h"

#include "platform/db/NameMatch.h"
#include "platform/report/ReportError.h"

namespace lirva::report {

MemoryPipeline::MemoryPipeline(std::vector<std::string> fields,
                               std::vector<std::vector<db::Variant>> rows, std::string name)
    : m_fields(std::move(fields))
{
    // Rows go through addRow, so a row of the wrong width throws here as well.
    setName(std::move(name));
    for (auto& row : rows)
        addRow(std::move(row));
}

void MemoryPipeline::setFields(std::vector<std::string> fields)
{
    m_fields = std::move(fields);
    // Old rows no longer match the new field list, so they are dropped and the cursor goes back to
    // the start.
    m_rows.clear();
    m_current = 0;
}

void MemoryPipeline::addRow(std::vector<db::Variant> row)
{
    // For example, a row of 3 values for 4 fields throws a ReportError naming both counts and the
    // pipeline.
    if (row.size() != m_fields.size())
        throw ReportError("Row of " + std::to_string(row.size()) + " values for " +
                          std::to_string(m_fields.size()) + " fields in pipeline '" + name() + "'");
    m_rows.push_back(std::move(row));
}

void MemoryPipeline::clear()
{
    m_rows.clear();
    m_current = 0;
}

void MemoryPipeline::setCurrentRow(int row)
{
    // The cursor stays on existing rows only; on an empty pipeline every row number throws.
    if (row < 0 || row >= int(m_rows.size()))
        throw ReportError("Row " + std::to_string(row) + " out of range in pipeline '" + name() +
                          "'");
    m_current = row;
}

int MemoryPipeline::fieldIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (db::sameName(m_fields[i], name))
            return int(i);
    // -1 means no field of that name.
    return -1;
}

db::Variant MemoryPipeline::value(int fieldIndex) const
{
    // With no rows, m_current is 0 but indexes nothing, hence the early null.
    if (m_rows.empty() || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return db::Variant::null();
    return m_rows[std::size_t(m_current)][std::size_t(fieldIndex)];
}

} // namespace lirva::report
