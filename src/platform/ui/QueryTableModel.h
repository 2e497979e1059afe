#pragma once
// The rows a query fetched, as a read-only table for a grid: every result
// column, or the result columns named (setFieldNames), in that order. A
// value reads as its text, numbers aligned right. The model never runs the
// query; whoever opens, closes or re-runs it calls reset(). Grids that show
// more (titles, dates, tips) derive from it.

#include "platform/db/Query.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace lirva::ui {

class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryTableModel(db::Query& query, QObject* parent = nullptr);

    // The columns shown, by result-column name; a name the query lacks shows
    // an empty column. None named: every result column of the query.
    void setFieldNames(std::vector<std::string> names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The query was opened, closed or re-run.
    void reset();

protected:
    db::Query& query() const { return m_query; }
    // The value under a cell; nullptr outside the fetched rows or in a
    // named column the query lacks.
    const db::Variant* valueAt(const QModelIndex& index) const;

private:
    db::Query& m_query;
    std::vector<std::string> m_names;
    std::vector<int> m_indices; // with names: the field index per column, -1 when absent
};

} // namespace lirva::ui
