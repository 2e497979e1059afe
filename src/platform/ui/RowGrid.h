#pragma once
// The grids of the lookups and of the inconsistency list: they show rows to
// pick, never to edit; a click picks the whole row, one row at a time, and
// there is no row header.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace lirva::ui {

inline void makeRowPickingGrid(QTableView* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
}

} // namespace lirva::ui
