#pragma once
// The multi-select lookup's grid model (C_PesquisaGlobal5Report.h): the
// caller's statement seen through eleven fixed columns, the ticks kept in
// the query's local cache.

#include "platform/db/Query.h"

#include <QAbstractTableModel>

#include <vector>

namespace lirva::lookup {

// The grid's eleven columns over the query: the tick column, nine display
// columns and the hidden active column, each bound to a statement column by
// position (or to none).
class SelecaoModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int Colunas = 11;
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;
    // The raw value of a cell, for the grid's sort by header (numbers as numbers).
    static constexpr int PapelOrdem = Qt::UserRole + 1;

    explicit SelecaoModel(db::Query& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The statement column of each grid column (-1: none).
    void setVinculos(std::vector<int> vinculos);
    int vinculo(int coluna) const;
    void setTituloSelecaoVazio(bool vazio) { m_tituloSelecaoVazio = vazio; }
    // The value the grid column shows on a row of the query.
    const db::Variant* valor(int linha, int coluna) const;

    // Whether a SEL value counts as ticked: 1, as a number or as text.
    static bool marcado(const db::Variant& valor);
    // Ticks or unticks a row in the query's local cache.
    void marca(int linha, bool marcar);
    void reset();

private:
    db::Query& m_query;
    std::vector<int> m_vinculos;
    bool m_tituloSelecaoVazio = true;
};

} // namespace lirva::lookup
