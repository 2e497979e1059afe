#include "lookup/QueryModel.h"

#include "lookup/TextosPesquisa.h"
#include "platform/db/FormatSettings.h"

namespace lirva::lookup {

QueryModel::QueryModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query)
{
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query.active() ? 0 : m_query.recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query.active() ? 0 : m_query.fieldCount();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_query.active() || index.row() >= m_query.recordCount())
        return {};
    const db::Variant& value = m_query.valueAt(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return QString::fromStdString(db::variantText(value));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (value.isIntegral() || value.isFloating() ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    return {};
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ((role != Qt::DisplayRole && role != PapelNomeCampo) || !m_query.active())
        return {};
    if (orientation == Qt::Horizontal && section < m_query.fieldCount()) {
        const QString nome =
            QString::fromStdString(m_query.fields()[std::size_t(section)].fieldName());
        return role == PapelNomeCampo ? nome : tituloDaColuna(nome);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return {};
}

void QueryModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace lirva::lookup
