/*
 * Builds the frame of the base windows in two calls that must come in order. criaBarraFerramentas
 * gives the owner its vertical layout and the white tool-bar panel. criaAreaCliente is called once
 * the window's buttons are on ToolBar1; it adds the rule to the panel's column and the client area
 * to the window's layout. The returned BarraFerramentas keeps both layouts so that the second call
 * can reach them, while botaoDaBarra and textoMarinho style the bar's buttons.
 */
#include "framework/BarraFerramentas.h"

#include <QFrame>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace lirva::framework {

QWidget* painelBranco(QWidget* parent, const char* nome)
{
    auto* painel = new QWidget(parent);
    painel->setObjectName(QString::fromLatin1(nome));
    // Without auto-fill the palette's Window colour is not painted, and the panel would show its
    // parent's background instead of white.
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, Qt::white);
    painel->setPalette(p);
    return painel;
}

BarraFerramentas criaBarraFerramentas(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BarraFerramentas b;
    b.janela = layout;
    b.Panel_ToolBar = painelBranco(owner, "Panel_ToolBar");
    // The fixed height keeps the bar area from growing, so the client area added later takes every
    // extra pixel of the window.
    b.Panel_ToolBar->setFixedHeight(37);
    auto* barra = new QVBoxLayout(b.Panel_ToolBar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);

    b.Panel_TopToolBar = painelBranco(b.Panel_ToolBar, "Panel_TopToolBar");
    b.Panel_TopToolBar->setFixedHeight(5);
    barra->addWidget(b.Panel_TopToolBar);

    b.ToolBar1 = new QToolBar(b.Panel_ToolBar);
    b.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    b.ToolBar1->setFixedHeight(30);
    b.ToolBar1->setMovable(false);
    b.ToolBar1->setFloatable(false);
    b.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    barra->addWidget(b.ToolBar1);
    // Kept so that criaAreaCliente can put the rule below the bar inside the same panel.
    b.coluna = barra;
    layout->addWidget(b.Panel_ToolBar);
    return b;
}

QToolButton* botaoDaBarra(QToolBar* barra, const char* nome)
{
    auto* botao = new QToolButton(barra);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoRaise(true);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFixedSize(65, 26);
    QFont fonte = botao->font();
    fonte.setBold(true);
    botao->setFont(fonte);
    textoMarinho(botao);
    // Added as a widget, so the bar holds an action for it; TF_Consult_Form5::acaoDe finds that
    // action when a button must be hidden.
    barra->addWidget(botao);
    return botao;
}

void textoMarinho(QWidget* w, QPalette::ColorRole papel)
{
    const QColor marinho(0, 0, 128);
    QPalette p = w->palette();
    p.setColor(QPalette::Active, papel, marinho);
    p.setColor(QPalette::Inactive, papel, marinho);
    w->setPalette(p);
}

AreaCliente criaAreaCliente(QWidget* owner, const BarraFerramentas& barra)
{
    AreaCliente a;
    a.Bevel_Panel = new QFrame(barra.Panel_ToolBar);
    a.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    a.Bevel_Panel->setFrameShape(QFrame::HLine);
    a.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    a.Bevel_Panel->setFixedHeight(3);
    barra.coluna->addWidget(a.Bevel_Panel);

    a.Panel_Cliente = new QWidget(owner);
    a.Panel_Cliente->setObjectName(QStringLiteral("Panel_Cliente"));
    // Stretch factor 1: the fixed tool-bar panel keeps its size and the client area follows the
    // window's resizing.
    barra.janela->addWidget(a.Panel_Cliente, 1);
    return a;
}

} // namespace lirva::framework
