/*
 * Exposes a db::Query's fetched rows as a flat read-only table. reset() resolves the named columns
 * to field indices once, and valueAt() maps each cell through them, so data() only formats what it
 * finds. This model signals changes only through reset().
 */
#include "platform/ui/QueryTableModel.h"

#include "platform/db/FormatSettings.h"

namespace lirva::ui {

QueryTableModel::QueryTableModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query)
{
}

void QueryTableModel::setFieldNames(std::vector<std::string> names)
{
    m_names = std::move(names);
    reset();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query.active() ? 0 : m_query.recordCount();
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_names.empty())
        return int(m_names.size());
    return m_query.active() ? m_query.fieldCount() : 0;
}

const db::Variant* QueryTableModel::valueAt(const QModelIndex& index) const
{
    // Rows past recordCount() and the cells of an inactive query give no value instead of reading
    // the query.
    if (!index.isValid() || !m_query.active() || index.row() >= m_query.recordCount())
        return nullptr;
    int campo = index.column();
    if (!m_names.empty()) {
        if (index.column() >= int(m_indices.size()))
            return nullptr;
        campo = m_indices[std::size_t(index.column())];
    }
    if (campo < 0 || campo >= m_query.fieldCount())
        return nullptr;
    return &m_query.valueAt(index.row(), campo);
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    const db::Variant* valor = valueAt(index);
    if (!valor)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(db::variantText(*valor));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (valor->isIntegral() || valor->isFloating() ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    return {};
}

void QueryTableModel::reset()
{
    beginResetModel();
    m_indices.clear();
    // While the query is inactive the index list stays empty. So after the query is opened,
    // reset() must run again, or every named column reads empty.
    if (m_query.active())
        for (const std::string& nome : m_names) {
            const db::Field* campo = m_query.findField(nome);
            // Example: names {"id", "xx"} where only id exists give {id's field index, -1}.
            m_indices.push_back(campo ? campo->index() : -1);
        }
    endResetModel();
}

} // namespace lirva::ui
