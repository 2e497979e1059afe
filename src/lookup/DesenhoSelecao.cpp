/*
 * Draws every cell of the lookup grid itself, and turns a left-button release inside a tick cell
 * into a toggle of that row's check state. The colours in paint depend on the grid's current index
 * and, through the filtroAtivo callback, on the dialog's state, so a change to either shows only
 * when the grid repaints. The toggle goes through the model's setData with CheckStateRole, and
 * editorEvent returns that call's result.
 */
#include "lookup/DesenhoSelecao.h"

#include "lookup/SelecaoModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

namespace lirva::lookup {

void DesenhoSelecao::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    // Works on a copy filled by initStyleOption, so the check state and features tested below come
    // from the model's data for this index.
    QStyleOptionViewItem opcao(option);
    initStyleOption(&opcao, index);
    const QTableView* grade = m_grade;
    // The whole row is highlighted, not just the current cell: every cell whose row equals the
    // current index's row counts as focused.
    const bool focado =
        grade->currentIndex().isValid() && grade->currentIndex().row() == index.row();
    QColor fundo = opcao.palette.color(QPalette::Base);
    QColor texto = Qt::black;
    if (focado) {
        fundo = QColor(10, 36, 106);
        texto = Qt::white;
    } else if (m_filtroAtivo()) {
        // The active flag is read from the grdAtivo column of the same row; any display text other
        // than "1", an empty cell included, turns the row red.
        const QModelIndex ativo = index.siblingAtColumn(SelecaoModel::grdAtivo);
        if (ativo.data(Qt::DisplayRole).toString() != QStringLiteral("1"))
            texto = Qt::red;
    }
    painter->fillRect(opcao.rect, fundo);
    // Clearing these keeps the style from painting its own selection or focus frame over the
    // colours chosen here.
    opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opcao.backgroundBrush = fundo;
    opcao.palette.setColor(QPalette::Text, texto);
    opcao.palette.setColor(QPalette::WindowText, texto);
    QStyle* estilo = grade->style();
    // Cells without a check indicator are drawn whole by the style; a tick cell draws only its box
    // below, with no text.
    if (!(opcao.features & QStyleOptionViewItem::HasCheckIndicator)) {
        estilo->drawControl(QStyle::CE_ItemViewItem, &opcao, painter, grade);
        return;
    }
    // The tick box keeps the light colours of a box on every row, the
    // focused one included, so that its tick shows on the dark row.
    QStyleOptionViewItem caixa(opcao);
    caixa.palette = grade->palette();
    caixa.palette.setColor(QPalette::Base, Qt::white);
    caixa.palette.setColor(QPalette::Window, Qt::white);
    caixa.palette.setColor(QPalette::Text, Qt::black);
    caixa.palette.setColor(QPalette::WindowText, Qt::black);
    caixa.rect = estilo->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, grade);
    caixa.state = (opcao.state & ~QStyle::State_HasFocus) | QStyle::State_Enabled;
    // The style's On and Off bits are rebuilt from checkState, so the box shows the model's tick
    // rather than a state carried over in the copied option.
    caixa.state &= ~(QStyle::State_On | QStyle::State_Off);
    caixa.state |= opcao.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // A one-pixel white margin around the box keeps the dark row colour from touching its edge.
    painter->fillRect(caixa.rect.adjusted(-1, -1, 1, 1), Qt::white);
    estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &caixa, painter, grade);
}

bool DesenhoSelecao::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.column() != SelecaoModel::grdColunSelecionado)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Returning false lets the grid handle the event when the row cannot be ticked.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    // The release after a double-click that closed the dialog ticks nothing.
    if (event->type() == QEvent::MouseButtonRelease && m_grade->isVisible()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            option.rect.contains(mouse->position().toPoint())) {
            // The new state is the opposite of the current one, and setData's result is returned,
            // so a model that refuses the change leaves the event unhandled.
            const bool marcado = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, marcado ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
    }
    // Keys are the grid's (Space ticks the current row, whatever its column).
    return false;
}

} // namespace lirva::lookup
