#include "framework/BarraFerramentas.h"

#include <QPalette>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace lirva::framework {

QWidget* painelBranco(QWidget* parent, const char* nome)
{
    auto* painel = new QWidget(parent);
    painel->setObjectName(QString::fromLatin1(nome));
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, Qt::white);
    painel->setPalette(p);
    return painel;
}

BarraFerramentas criaBarraFerramentas(QWidget* owner, QVBoxLayout* layout)
{
    BarraFerramentas b;
    b.Panel_ToolBar = painelBranco(owner, "Panel_ToolBar");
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
    b.coluna = barra;
    layout->addWidget(b.Panel_ToolBar);
    return b;
}

} // namespace lirva::framework
