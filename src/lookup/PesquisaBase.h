#pragma once
// What the single-pick lookup dialogs share: the query on "Data_Base", the
// read-only grid of its rows with title clicks, the OK and Cancel buttons on
// a tool bar, and the search panel of the dialogs whose statement carries
// the markers (TF_PesquisaGlobal5 and TF_PesquisaGlobal2).

#include "lookup/LookupQuery.h"
#include "lookup/QueryModel.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace lirva::lookup {

// The search operators in a list: each shows in the active language and
// keeps its Portuguese name, which the search condition is built from.
void preencheOperadores(QComboBox* lista, const QStringList& operadores);
QString operadorEscolhido(const QComboBox* lista);
// The operators' texts again, after a change of language.
void traduzOperadores(QComboBox* lista);

// The lookup style: grid only, or grid with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// A tool button of the lookups' bars and panels: raised on hover, bold, of
// a size to read.
QToolButton* botaoDePesquisa(const QString& nome, QWidget* pai);

// The context menu of the lookups (PopupMenu1): Localizar (F3), a
// separator, OK (Enter, on the main keys or the keypad), Cancela (Esc).
// Where each short-cut works is the dialog's own choice.
struct MenuPesquisa
{
    QMenu* menu = nullptr;
    QAction* pesquisar = nullptr;
    QAction* ok = nullptr;
    QAction* cancela = nullptr;
};
MenuPesquisa criaMenuPesquisa(QWidget* dono);
// Hands the menu's actions to a dialog's members of the same names
// (PopupMenu1, Pesquisar1, OK1, Cancela1).
template <class Dialogo> void adotaMenuPesquisa(Dialogo& dialogo, const MenuPesquisa& menu)
{
    dialogo.PopupMenu1 = menu.menu;
    dialogo.Pesquisar1 = menu.pesquisar;
    dialogo.OK1 = menu.ok;
    dialogo.Cancela1 = menu.cancela;
}

// The case options of a search panel, RadioMaiuscula (checked),
// RadioMinuscula and RadioIdentico, and the one chosen.
struct OpcoesCaixa
{
    QRadioButton* maiusculas = nullptr;
    QRadioButton* minusculas = nullptr;
    QRadioButton* identico = nullptr;
    OpcaoCaixa escolhida() const;
};
OpcoesCaixa criaOpcoesCaixa(QWidget* pai);

// The search panel of the dialogs whose statement carries the markers
// (Panel1), in its order: the field list (ComboBox1), the operators
// (ComboBox2, filled with `operadores`), the search box (Word_Search, at
// least `larguraTexto` pixels wide, taking the room left) and the case
// options. A dialog adds its own widgets after them.
struct PainelBusca
{
    QWidget* painel = nullptr;
    QHBoxLayout* layout = nullptr;
    QComboBox* campos = nullptr;
    QComboBox* operadores = nullptr;
    QLineEdit* texto = nullptr;
    OpcoesCaixa caixa;
};
PainelBusca criaPainelBusca(QWidget* dono, const QStringList& operadores, int larguraTexto);
// Hands the panel's parts to a dialog's members of the same names (Panel1,
// ComboBox1, ComboBox2, Word_Search and the case options).
template <class Dialogo> void adotaPainelBusca(Dialogo& dialogo, const PainelBusca& busca)
{
    dialogo.Panel1 = busca.painel;
    dialogo.ComboBox1 = busca.campos;
    dialogo.ComboBox2 = busca.operadores;
    dialogo.Word_Search = busca.texto;
    dialogo.RadioMaiuscula = busca.caixa.maiusculas;
    dialogo.RadioMinuscula = busca.caixa.minusculas;
    dialogo.RadioIdentico = busca.caixa.identico;
}

// Runs a lookup's query again; its grid's model restarts whether it ran or
// not, so that a grid never shows the rows of a failed run.
template <class Modelo> void reabreConsulta(db::Query& consulta, Modelo& modelo)
{
    try {
        consulta.close();
        consulta.open();
    } catch (...) {
        modelo.reset();
        throw;
    }
    modelo.reset();
}

// With rows, the query on its first row and the grid's cursor on that row,
// in the first of its `colunas` columns that shows.
void poeNaPrimeiraLinha(db::Query& consulta, QTableView* grade, int colunas);

class PesquisaBase : public QDialog
{
    Q_OBJECT

public:
    explicit PesquisaBase(QWidget* parent = nullptr);
    ~PesquisaBase() override;

    db::Query Query;
    QueryModel* DataSource1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    // The row count under the grid.
    QLabel* lblContagem = nullptr;

    // The confirmed value of a column (0-based) of the row under the grid's
    // cursor; Null when the query holds no row or is closed.
    db::Variant valorNoCursor(int coluna) const;
    // The row under the grid's cursor, 0-based; -1 without rows.
    int linhaAtual() const;

    void setVisible(bool visible) override;

protected:
    // Opens the query and shows its rows; a failure leaves the grid empty
    // and propagates.
    void abreConsulta();
    // After each open: a derived dialog hides columns here.
    virtual void QueryAfterOpen() {}
    // Title click of the grid, with the clicked column's name.
    virtual void DBGrid1TitleClick(const QString& coluna) = 0;
    void poeCursorNaPrimeiraLinha();
    // Columns as wide as their titles and contents, within the screen, and
    // the window grown to show them and the search panel whole; a window the
    // user made larger keeps its size.
    void ajustaTamanho();

    QToolButton* criaBotao(const QString& nome, QWidget* pai);
    // The column the rows are sorted by (its result-column name; empty: the
    // caller's order), marked in its title after every open.
    void marcaOrdem(const QString& coluna);
    QVBoxLayout* m_layout = nullptr;

    // The texts in the active language; each level adds its own to its
    // base's. The dialogs live as long as the library, so they follow a
    // change of language.
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
    QString m_colunaOrdem;
    bool m_ordemDescendente = false;

private:
    void mostraContagem();
};

// TF_PesquisaGlobal5 and TF_PesquisaGlobal2: the caller's statement wrapped
// with the markers, a search on one column and a sort by the clicked title.
class PesquisaMarcadores : public PesquisaBase
{
    Q_OBJECT

public:
    struct Perfil
    {
        QStringList operadores;
        bool ocultaRowid;      // ROWID hidden in the grid and not offered
        bool umaLinhaConfirma; // a search that finds one row confirms it
        bool botaoNaBarra;     // B_Localiza on the tool bar, else B_Pesquisa on the panel
    };

    PesquisaMarcadores(const Perfil& perfil, QWidget* parent);

    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // the column to search
    QComboBox* ComboBox2 = nullptr; // the operator
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* Localizar1 = nullptr;

    // Writes the search condition from the panel and re-runs the query.
    void B_LocalizaClick();

protected:
    db::Variant executa(const std::string& sql, int resultField, int defaultField,
                        int defaultOperator, pgStyle style, const std::string& orderField);
    void QueryAfterOpen() override;
    void DBGrid1TitleClick(const QString& coluna) override;
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
    void Word_SearchChange();
    void Localizar1Click();

    QToolButton* m_botaoPesquisa = nullptr;
    QAction* m_acaoBotaoPesquisa = nullptr;

private:
    OpcaoCaixa opcaoCaixa() const;
    Perfil m_perfil;
    bool m_wordSearch = false;
};

} // namespace lirva::lookup
