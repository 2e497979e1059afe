/*
 * Lays out the frame. criaBarraFerramentas builds the tool-bar panels, a separator panel is
 * appended to ToolBar1, and criaAreaCliente adds the bevel and client area below, returning
 * pointers the members keep. Each time the dialog is made visible, setVisible first settles its
 * layout.
 */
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

    const lirva::framework::BarraFerramentas area = lirva::framework::criaBarraFerramentas(this);
    Panel_ToolBar = area.Panel_ToolBar;
    Panel_TopToolBar = area.Panel_TopToolBar;
    ToolBar1 = area.ToolBar1;
    // A one-pixel panel is the tool bar's first item, ahead of any button a derived window adds.
    Panel_Separator_1 = painelBranco(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    const lirva::framework::AreaCliente cliente = lirva::framework::criaAreaCliente(this, area);
    Bevel_Panel = cliente.Bevel_Panel;
    Panel_Cliente = cliente.Panel_Cliente;
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::setVisible(bool visible)
{
    if (visible)
        lirva::ui::settleLayout(this);
    QDialog::setVisible(visible);
}
