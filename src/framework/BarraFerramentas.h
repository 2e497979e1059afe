#pragma once
// The frame shared by the suite's base windows: the window's own layout
// (no margins, no spacing), on top the white tool-bar area (a panel of 37 px
// holding a 5 px top strip and a 30 px flat tool bar), under it a sunken
// rule and the client area that takes the rest of the window.

#include <QPalette>

class QFrame;
class QToolBar;
class QToolButton;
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
    QVBoxLayout* janela = nullptr; // the window's layout
};

// The bar's navy text on `w` (`papel`: ButtonText for a button). Only the
// active and inactive colours: a disabled button keeps the style's grey, so
// that a button the user cannot press looks it.
void textoMarinho(QWidget* w, QPalette::ColorRole papel = QPalette::ButtonText);

// A speed button of the consult and dialog windows at the end of the bar:
// flat, 65 x 26 px, bold navy text, and never the focus (leaving the
// focused control is the buttons' own first step).
QToolButton* botaoDaBarra(QToolBar* barra, const char* nome);

// Gives `owner` its layout and builds the tool-bar area on top of it.
BarraFerramentas criaBarraFerramentas(QWidget* owner);

struct AreaCliente
{
    QFrame* Bevel_Panel = nullptr;
    QWidget* Panel_Cliente = nullptr;
};

// The rule under the tool bar and the client area below it, once the
// window's buttons are on the bar.
AreaCliente criaAreaCliente(QWidget* owner, const BarraFerramentas& barra);

} // namespace lirva::framework
