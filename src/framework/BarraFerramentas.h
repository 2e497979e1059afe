#pragma once
// The white tool-bar area shared by the suite's base windows: a panel of
// 37 px holding a 5 px top strip and a 30 px flat tool bar.

class QToolBar;
class QVBoxLayout;
class QWidget;

namespace lirva::framework {

// A white panel (the toolkit's Panel with a clWhite colour).
QWidget* painelBranco(QWidget* parent, const char* nome);

struct BarraFerramentas
{
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QVBoxLayout* coluna = nullptr; // the panel's layout, for what goes below the bar
};

// Builds the area inside `owner` and adds it on top of `layout`.
BarraFerramentas criaBarraFerramentas(QWidget* owner, QVBoxLayout* layout);

} // namespace lirva::framework
