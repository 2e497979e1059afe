#include "framework/C_Global_Form5.h"

#include "framework/BarraFerramentas.h"
#include "platform/ui/SettleLayout.h"

#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

using lirva::framework::painelBranco;

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(tr("<Inserir um Título>"));
    resize(398, 210);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const lirva::framework::BarraFerramentas area =
        lirva::framework::criaBarraFerramentas(this, layout);
    Panel_ToolBar = area.Panel_ToolBar;
    Panel_TopToolBar = area.Panel_TopToolBar;
    ToolBar1 = area.ToolBar1;
    QVBoxLayout* barra = area.coluna;
    Panel_Separator_1 = painelBranco(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    barra->addWidget(Bevel_Panel);

    Panel_Cliente = new QWidget(this);
    Panel_Cliente->setObjectName(QStringLiteral("Panel_Cliente"));
    layout->addWidget(Panel_Cliente, 1);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::setVisible(bool visible)
{
    if (visible)
        lirva::ui::settleLayout(this);
    QDialog::setVisible(visible);
}
