/*
 * Walks the focus chain forward from a control and gives the focus, as Tab would, to the first
 * widget in the same window that accepts Tab focus, is enabled and visible, and has no focus
 * proxy.
 */
#include "framework/ProximoControle.h"

#include <QWidget>

namespace lirva::framework {

bool focaProximoControle(QWidget* atual)
{
    if (!atual)
        return false;
    QWidget* janela = atual->window();
    QWidget* proximo = atual;
    // The chain is circular; a bound keeps a broken chain from looping.
    for (int passos = 0; passos < 10000; ++passos) {
        proximo = proximo->nextInFocusChain();
        // Arriving back at the starting control means every other widget was refused.
        if (!proximo || proximo == atual)
            return false;
        // Children of the current control are skipped, so a control with parts of its own is left
        // as a whole.
        if (atual->isAncestorOf(proximo) || proximo->focusProxy() || proximo->window() != janela)
            continue;
        if ((proximo->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !proximo->isEnabled() ||
            !proximo->isVisibleTo(janela))
            continue;
        proximo->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace lirva::framework
