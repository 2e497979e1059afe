#include "platform/report/QueryPipeline.h"

#include "platform/db/Query.h"
#include "platform/report/ReportError.h"

namespace lirva::report {

QueryPipeline::QueryPipeline(db::Query& query, std::string name) : m_query(query)
{
    setName(std::move(name));
}

int QueryPipeline::rowCount() const
{
    return m_query.active() ? m_query.recordCount() : 0;
}

int QueryPipeline::currentRow() const
{
    return rowCount() == 0 ? -1 : m_query.recNo() - 1;
}

void QueryPipeline::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        throw ReportError("Row " + std::to_string(row) + " out of range in pipeline '" + name() +
                          "'");
    m_query.moveTo(row + 1);
}

std::vector<std::string> QueryPipeline::fieldNames() const
{
    std::vector<std::string> names;
    for (const auto& field : m_query.fields())
        names.push_back(field.fieldName());
    return names;
}

int QueryPipeline::fieldIndex(const std::string& name) const
{
    auto* field = m_query.findField(name);
    return field ? field->index() : -1;
}

db::Variant QueryPipeline::value(int fieldIndex) const
{
    if (rowCount() == 0 || fieldIndex < 0 || fieldIndex >= m_query.fieldCount())
        return db::Variant::null();
    return m_query.currentValue(fieldIndex);
}

} // namespace lirva::report
