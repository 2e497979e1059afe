#pragma once
// How the multi-select lookup's grid draws a cell and ticks a row on a click
// (C_PesquisaGlobal5Report.h).

#include <QStyledItemDelegate>

#include <functional>
#include <utility>

class QTableView;

namespace lirva::lookup {

// Every cell is drawn here: the focused row white on dark blue; the others
// black, or red for a row that is not active while the active filter is in
// use. A click in the tick column ticks or unticks the row.
class DesenhoSelecao : public QStyledItemDelegate
{
public:
    // `grade` is the grid drawn; `filtroAtivo` tells whether the dialog's
    // active filter is in use.
    DesenhoSelecao(QTableView* grade, std::function<bool()> filtroAtivo, QObject* parent)
        : QStyledItemDelegate(parent), m_grade(grade), m_filtroAtivo(std::move(filtroAtivo))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QTableView* m_grade;
    std::function<bool()> m_filtroAtivo;
};

} // namespace lirva::lookup
