#pragma once
// The rows a query fetched, as a read-only table for the lookup grids: one
// column per result column, titled for a person (tituloDaColuna) with the
// result column's own name under PapelNomeCampo. The model never runs the
// query; whoever reopens it calls reset().

#include "platform/db/Query.h"

#include <QAbstractTableModel>

namespace lirva::lookup {

// The header role that gives a column's result-column name.
inline constexpr int PapelNomeCampo = Qt::UserRole + 7;

class QueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryModel(db::Query& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The query was opened, closed or re-run.
    void reset();

private:
    db::Query& m_query;
};

} // namespace lirva::lookup
