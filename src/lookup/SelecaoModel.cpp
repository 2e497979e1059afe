/*
 * Presents the multi-select query as a fixed eleven-column table. Each grid column reads the
 * statement column that m_vinculos binds it to, so an unbound column shows nothing. Reads go
 * straight to the query's rows by position. A tick writes 0 or 1 into the bound column with an
 * edit and post on the query, then signals that one cell. setVinculos and reset restart the model;
 * reset is for whoever reopened the query.
 */
#include "lookup/SelecaoModel.h"

#include "lookup/PesquisaBase.h"
#include "lookup/TextosPesquisa.h"
#include "platform/db/FormatSettings.h"

namespace lirva::lookup {

// Every column starts unbound (-1) until setVinculos.
SelecaoModel::SelecaoModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), m_query(query), m_vinculos(Colunas, -1)
{
}

int SelecaoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query.active() ? 0 : m_query.recordCount();
}

int SelecaoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Colunas;
}

int SelecaoModel::vinculo(int coluna) const
{
    return coluna >= 0 && coluna < Colunas ? m_vinculos[std::size_t(coluna)] : -1;
}

const db::Variant* SelecaoModel::valor(int linha, int coluna) const
{
    const int campo = vinculo(coluna);
    // Null for an unbound column, a closed query, or a row or field beyond the result, so callers
    // never index out of range.
    if (campo < 0 || !m_query.active() || linha < 0 || linha >= m_query.recordCount() ||
        campo >= m_query.fieldCount())
        return nullptr;
    return &m_query.valueAt(linha, campo);
}

bool SelecaoModel::marcado(const db::Variant& valor)
{
    // Text counts only when it is exactly "1". Any other type is compared as a number, so 1.0
    // ticks and 2 does not.
    if (valor.isEmptyOrNull())
        return false;
    if (valor.isText())
        return valor.text() == "1";
    return valor.toDouble() == 1.0;
}

QVariant SelecaoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const db::Variant* v = valor(index.row(), index.column());
    if (!v)
        return {};
    // The tick column gives only a check state and a sort key (1 ticked, 0 not), never text.
    if (index.column() == grdColunSelecionado) {
        if (role == Qt::CheckStateRole)
            return marcado(*v) ? Qt::Checked : Qt::Unchecked;
        if (role == PapelOrdem)
            return marcado(*v) ? 1 : 0;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(db::variantText(*v));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            (v->isIntegral() || v->isFloating() ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    // Null stays null so empty cells sort together. Text sorts as text and numbers as doubles, so
    // 10 follows 9.
    case PapelOrdem:
        if (v->isEmptyOrNull())
            return {};
        if (v->isText())
            return QString::fromStdString(v->text());
        return v->toDouble();
    default:
        return {};
    }
}

bool SelecaoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a check-state change on a bound tick cell of an existing row is accepted.
    if (!index.isValid() || index.column() != grdColunSelecionado || role != Qt::CheckStateRole ||
        !valor(index.row(), index.column()))
        return false;
    marca(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void SelecaoModel::marca(int linha, bool marcar)
{
    const int campo = vinculo(grdColunSelecionado);
    if (campo < 0 || !m_query.active() || linha < 0 || linha >= m_query.recordCount())
        return;
    // moveTo takes a 1-based record number here, so grid row 0 is record 1.
    m_query.moveTo(linha + 1);
    m_query.edit();
    m_query.setCurrentValue(campo, db::Variant::fromInt(marcar ? 1 : 0));
    m_query.post();
    emit dataChanged(index(linha, grdColunSelecionado), index(linha, grdColunSelecionado));
}

Qt::ItemFlags SelecaoModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The tick column is the only one the user can change.
    if (index.column() == grdColunSelecionado && vinculo(grdColunSelecionado) >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant SelecaoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // With m_tituloSelecaoVazio set (the default), the tick column's title is blank whatever it
    // binds.
    if (section == grdColunSelecionado && m_tituloSelecaoVazio)
        return QString();
    const int campo = vinculo(section);
    if (campo < 0 || !m_query.active() || campo >= m_query.fieldCount())
        return {};
    return tituloDaColuna(QString::fromStdString(m_query.fields()[std::size_t(campo)].fieldName()));
}

void SelecaoModel::setVinculos(std::vector<int> vinculos)
{
    beginResetModel();
    // A shorter list is padded with -1 and a longer one is cut to eleven, keeping every column
    // index valid for vinculo.
    vinculos.resize(Colunas, -1);
    m_vinculos = std::move(vinculos);
    endResetModel();
}

// An empty reset: the views re-read the rows from the query after it was reopened.
void SelecaoModel::reset()
{
    beginResetModel();
    endResetModel();
}

// --- the dialog ----------------------------------------------------------------

} // namespace lirva::lookup
