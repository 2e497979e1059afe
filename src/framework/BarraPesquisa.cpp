/*
 * Implements the preview's search bar as a thin layer over ReportViewer. The bar keeps no hits of
 * its own: it hands the word to setSearchText, steps with findNext and findPrevious, and reads the
 * counter back from the viewer's search() whenever the viewer emits searchChanged. Typing, the
 * buttons and the filtered keys all reach their handlers through guards. The bar starts hidden,
 * and pesquisa does nothing while hidden, so a word reaches the viewer only after abre has shown
 * the bar.
 */
#include "framework/BarraPesquisa.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace lirva::framework {

using ui::connectGuarded;

namespace {

QToolButton* botao(QWidget* parent, const char* name, const QString& hint, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    // The focus stays in the word while the buttons are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The viewer must not be null: the constructor connects to it and every handler calls it.
TBarraPesquisa::TBarraPesquisa(report::ReportViewer* viewer, QWidget* parent)
    : QFrame(parent), m_viewer(viewer)
{
    setObjectName(QStringLiteral("BarraPesquisa"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    Label_Pesquisa = new QLabel(tr("&Pesquisar:"), this);
    Label_Pesquisa->setObjectName(QStringLiteral("Label_Pesquisa"));
    E_Pesquisa = new QLineEdit(this);
    E_Pesquisa->setObjectName(QStringLiteral("E_Pesquisa"));
    E_Pesquisa->setAccessibleName(tr("Pesquisar no relatório"));
    E_Pesquisa->setPlaceholderText(tr("Pesquisar no relatório"));
    E_Pesquisa->setClearButtonEnabled(true);
    E_Pesquisa->setMinimumWidth(220);
    Label_Pesquisa->setBuddy(E_Pesquisa);
    B_Anterior = botao(this, "B_Anterior", tr("Ocorrência anterior (Shift+F3)"),
                       style()->standardIcon(QStyle::SP_ArrowUp));
    B_Proxima = botao(this, "B_Proxima", tr("Próxima ocorrência (F3)"),
                      style()->standardIcon(QStyle::SP_ArrowDown));
    L_Ocorrencias = new QLabel(this);
    L_Ocorrencias->setObjectName(QStringLiteral("L_Ocorrencias"));
    L_Ocorrencias->setAccessibleName(tr("Ocorrências"));
    // Sized for the no-hit text, so the layout does not shift as the counter text changes.
    L_Ocorrencias->setMinimumWidth(fontMetrics().horizontalAdvance(tr("Nenhuma ocorrência")) + 8);
    B_Fechar = botao(this, "B_Fechar", tr("Fechar a pesquisa (Esc)"),
                     style()->standardIcon(QStyle::SP_DialogCloseButton));

    layout->addWidget(Label_Pesquisa);
    layout->addWidget(E_Pesquisa);
    layout->addWidget(B_Anterior);
    layout->addWidget(B_Proxima);
    layout->addWidget(L_Ocorrencias);
    layout->addStretch(1);
    layout->addWidget(B_Fechar);

    // The filter sees the edit's keys before the edit and the window do; see eventFilter.
    E_Pesquisa->installEventFilter(this);
    connectGuarded(E_Pesquisa, &QLineEdit::textChanged, this, &TBarraPesquisa::pesquisa);
    connectGuarded(B_Anterior, &QToolButton::clicked, this, &TBarraPesquisa::anterior);
    connectGuarded(B_Proxima, &QToolButton::clicked, this, &TBarraPesquisa::proxima);
    connectGuarded(B_Fechar, &QToolButton::clicked, this, [this] {
        fecha();
        emit fechada();
    });
    // The counter also follows changes the viewer reports on its own, such as hits on pages
    // generated after the word was typed.
    connect(m_viewer, &report::ReportViewer::searchChanged, this, &TBarraPesquisa::mostraContagem);
    // Starts hidden, so pesquisa returns early on any edit until abre shows the bar.
    hide();
}

void TBarraPesquisa::abre()
{
    // Only a hidden bar repeats the search, and show must come first because pesquisa returns
    // while the bar is hidden; an open bar just gets the focus and selection back.
    if (isHidden()) {
        show();
        pesquisa(E_Pesquisa->text());
    }
    E_Pesquisa->setFocus(Qt::ShortcutFocusReason);
    E_Pesquisa->selectAll();
}

void TBarraPesquisa::fecha()
{
    hide();
    // An empty word takes the marks off; E_Pesquisa keeps its text, so the next abre looks for it
    // again.
    m_viewer->setSearchText({});
}

void TBarraPesquisa::proxima()
{
    // Opening shows the first hit from the page on screen: that is the next one.
    if (isHidden())
        abre();
    else
        m_viewer->findNext();
}

void TBarraPesquisa::anterior()
{
    if (isHidden())
        abre();
    else
        m_viewer->findPrevious();
}

void TBarraPesquisa::pesquisa(const QString& texto)
{
    if (isHidden())
        return;
    // Each edit replaces the viewer's word; an empty word clears the marks, and mostraContagem
    // then leaves the counter empty.
    m_viewer->setSearchText(texto);
    // As the word is typed, the first hit from the page on screen on is shown.
    m_viewer->findNext();
    mostraContagem();
}

void TBarraPesquisa::mostraContagem()
{
    // current() is zero-based and negative while no hit is selected; for example, current 2 with
    // count 17 shows "3 de 17".
    const report::PageSearch& pesquisa = m_viewer->search();
    if (pesquisa.text().isEmpty())
        L_Ocorrencias->clear();
    else if (pesquisa.count() == 0)
        L_Ocorrencias->setText(tr("Nenhuma ocorrência"));
    else if (pesquisa.current() < 0)
        // Hits came with pages generated after the word was typed (or with a
        // new generation): counted, none of them shown yet; F3 goes to one.
        L_Ocorrencias->setText(tr("%1 de %2").arg(QStringLiteral("–")).arg(pesquisa.count()));
    else
        L_Ocorrencias->setText(tr("%1 de %2").arg(pesquisa.current() + 1).arg(pesquisa.count()));
}

bool TBarraPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    // Both event types are caught. ShortcutOverride is accepted so that the window's Esc and Enter
    // shortcuts do not fire, and the KeyPress that follows does the work.
    if (watched == E_Pesquisa &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape || enter) {
            // Taken here, before the window's own Esc (close) and Enter.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                // This only claims the key; the action waits for the KeyPress, so it runs once per
                // press.
                return true;
            }
            ui::guard([&] {
                // Shift+Enter goes back and plain Enter goes forward. Esc closes the bar and emits
                // fechada, so the window can put its focus back.
                if (enter && (key->modifiers() & Qt::ShiftModifier))
                    anterior();
                else if (enter)
                    proxima();
                else {
                    fecha();
                    emit fechada();
                }
            });
            return true;
        }
    }
    // Any other key or watched object goes to QFrame's default handling.
    return QFrame::eventFilter(watched, event);
}

} // namespace lirva::framework
