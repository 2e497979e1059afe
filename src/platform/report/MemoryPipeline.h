#pragma once
// A pipeline over rows held in memory: for layouts fed by computed data and
// for tests.

#include "platform/report/Pipeline.h"

namespace lirva::report {

class MemoryPipeline : public Pipeline
{
public:
    MemoryPipeline() = default;
    MemoryPipeline(std::vector<std::string> fields, std::vector<std::vector<db::Variant>> rows,
                   std::string name = {});

    void setFields(std::vector<std::string> fields);
    // Each row holds one value per field, in field order.
    void addRow(std::vector<db::Variant> row);
    void clear();

    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_rows.empty() ? -1 : m_current; }
    void setCurrentRow(int row) override;
    std::vector<std::string> fieldNames() const override { return m_fields; }
    int fieldIndex(const std::string& name) const override;
    db::Variant value(int fieldIndex) const override;

private:
    std::vector<std::string> m_fields;
    std::vector<std::vector<db::Variant>> m_rows;
    int m_current = 0;
};

} // namespace lirva::report
