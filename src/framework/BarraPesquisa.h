#pragma once
// TBarraPesquisa: the preview's search bar (Ctrl+F). What is typed is looked
// for on every page of the viewer at once, without regard to case and
// accents; every hit is marked, the bar says which hit is current ("3 de
// 17"), F3 / Enter go to the next hit and Shift+F3 / Shift+Enter to the
// previous one, across pages. Esc in the bar closes it (and only it), the
// marks going with it; the word stays for the next opening. The counter
// follows the pages while they are still coming.

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace lirva::report {
class ReportViewer;
}

namespace lirva::framework {

class TBarraPesquisa : public QFrame
{
    Q_OBJECT

public:
    explicit TBarraPesquisa(report::ReportViewer* viewer, QWidget* parent = nullptr);

    // Shows the bar with its word selected and the focus in it; the word
    // already there is looked for again.
    void abre();
    // Hides the bar and takes the marks off the pages.
    void fecha();
    // The next (previous) hit; a closed bar opens instead, on the first hit
    // from the page on screen.
    void proxima();
    void anterior();

    QLabel* Label_Pesquisa;
    QLineEdit* E_Pesquisa;
    QToolButton* B_Anterior;
    QToolButton* B_Proxima;
    // "3 de 17", "– de 17" while no hit is current (hits that came with
    // later pages), or "Nenhuma ocorrência"; empty without a word.
    QLabel* L_Ocorrencias;
    QToolButton* B_Fechar;

signals:
    // The bar was closed by the user; the window puts its focus back.
    void fechada();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pesquisa(const QString& texto);
    void mostraContagem();

    report::ReportViewer* m_viewer;
};

} // namespace lirva::framework
