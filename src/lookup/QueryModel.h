#pragma once
// The rows a query fetched, as a read-only table for the lookup grids: one
// column per result column, titled for a person (tituloDaColuna) with the
// result column's own name under PapelNomeCampo. The model never runs the
// query; whoever reopens it calls reset().

#include "platform/ui/QueryTableModel.h"

namespace lirva::lookup {

// The header role that gives a column's result-column name.
inline constexpr int PapelNomeCampo = Qt::UserRole + 7;

class QueryModel : public ui::QueryTableModel
{
    Q_OBJECT

public:
    using QueryTableModel::QueryTableModel;

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

} // namespace lirva::lookup
