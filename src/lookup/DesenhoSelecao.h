#pragma once
// How the multi-select lookup's grid draws a cell and ticks a row on a click
// (C_PesquisaGlobal5Report.h).

#include <QStyledItemDelegate>

namespace lirva::lookup {

class TF_PesquisaGlobal5Report;

// Every cell is drawn here: the focused row white on dark blue; the others
// black, or red for a row that is not active while the active filter is in
// use. A click in the tick column ticks or unticks the row.
class DesenhoSelecao : public QStyledItemDelegate
{
public:
    DesenhoSelecao(TF_PesquisaGlobal5Report* dialogo, QObject* parent)
        : QStyledItemDelegate(parent), m_dialogo(dialogo)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    TF_PesquisaGlobal5Report* m_dialogo;
};

} // namespace lirva::lookup
