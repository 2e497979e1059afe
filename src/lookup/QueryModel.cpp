/*
 * Gives the lookup grids their headers: each column's readable title, or its raw result-column
 * name under PapelNomeCampo, and row numbers counted from 1.
 */
#include "lookup/QueryModel.h"

#include "lookup/TextosPesquisa.h"

namespace lirva::lookup {

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ((role != Qt::DisplayRole && role != PapelNomeCampo) || !query().active())
        return {};
    if (orientation == Qt::Horizontal && section < query().fieldCount()) {
        const QString nome =
            QString::fromStdString(query().fields()[std::size_t(section)].fieldName());
        return role == PapelNomeCampo ? nome : tituloDaColuna(nome);
    }
    if (role != Qt::DisplayRole)
        return {};
    // Row 0 shows as 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return {};
}

} // namespace lirva::lookup
