#pragma once
// A pipeline over an open query of the data-access engine. It never opens
// or closes the query: the window that owns the query has opened it.

#include "platform/report/Pipeline.h"

namespace lirva::db {
class Query;
}

namespace lirva::report {

class QueryPipeline : public Pipeline
{
public:
    explicit QueryPipeline(db::Query& query, std::string name = {});

    db::Query& query() const { return m_query; }

    int rowCount() const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    std::vector<std::string> fieldNames() const override;
    int fieldIndex(const std::string& name) const override;
    db::Variant value(int fieldIndex) const override;

private:
    db::Query& m_query;
};

} // namespace lirva::report
