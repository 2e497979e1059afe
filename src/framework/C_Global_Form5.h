#pragma once
// The tool-bar frame of the consult and dialog windows (form F_Global_Form5):
// a white tool bar under which a derived window places its controls in
// Panel_Cliente. Layout only; the behaviour starts with TF_Single_Form5.

#include <QDialog>

class QFrame;
class QToolBar;

class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QWidget* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    // The area under the tool bar that holds the window's own controls.
    QWidget* Panel_Cliente = nullptr;

    void setVisible(bool visible) override;
};
