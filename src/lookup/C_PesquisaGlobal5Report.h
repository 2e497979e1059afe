#pragma once
// Multi-select lookup: ticks any number of rows of a caller's statement and
// returns their keys, optionally restricted to active or inactive records.
// One instance lives from the library's load to LibExit and serves every call.
//
// The caller fills parametrosPesquisa before every Open: the record is reset
// when the dialog is created, when it closes with anything but OK, after the
// result of an OK has been collected and after any failure inside Open.
//
// Statement contract: with multiple selection the first column is SEL (1
// ticked, 0 not); an active flag (1 active, 0 inactive) is the last column;
// besides those, at most nine display columns. Ticks live in the query's
// local cache only: nothing is ever written to the server.

#include "lookup/PesquisaBase.h"
#include "lookup/SelecaoModel.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace lirva::lookup {

// The call parameters of the multi-select lookup.
struct TParametrosPesquisa
{
    std::string Sql;
    // Multiple selection: the 0-based select-list position of the value
    // returned for each ticked row (with SEL first, 1 is the first column after it).
    int ResultField = 1;
    // 1-based position among the searchable columns (SEL and the active
    // column left out) of the preselected search column.
    int DefaultField = 2;
    // 1-based position in the operator list (3 is "Contendo").
    int DefaultOperator = 3;
    // The active-flag column, upper case; empty: "ATIVO" when the statement
    // mentions ATIVO anywhere, else no active filter.
    std::string nomeCampoAtivo;
    // Not read: the dialog always offers the search panel.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Hides "Ativos" and "Inativos"; the filter keeps its reset state (active rows only).
    bool EscondeCheckAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the rows of parametrosPesquisa.Sql and, on OK, returns a new
    // list: with multiple selection the ResultField value of every ticked
    // row in the query's order, then those of rows ticked before a search or
    // the active filter hid them (every column of the row when the grid holds
    // exactly one), with single selection every column of the row under the
    // cursor. Nothing on any other close. A failure inside (a statement the
    // server refuses, more columns than the grid holds) shows no message and
    // returns nothing, or what was collected before it.
    std::optional<QStringList> Open();
    void ReiniciaParametros();

    // Handlers.
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void Word_SearchChange();

    // Components.
    db::Query Query;
    SelecaoModel* DataSource1 = nullptr;
    QSortFilterProxyModel* cxGrid1Ordem = nullptr; // the grid's own sort by header
    QTableView* cxGrid1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    // The row count under the grid.
    QLabel* lblContagem = nullptr;

    // The row of the query under the grid's cursor (0-based); -1 without rows.
    int linhaAtual() const;
    // The active filter is in use for this call.
    bool filtroAtivo() const { return m_filtroAtivo; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's parts, top to bottom: the tool bar, the search
    // panel, the grid, the multiple-selection buttons, the short-cuts and
    // context menus, and the handlers of the buttons and actions.
    void montaBarra(QVBoxLayout* layout);
    void montaPainelBusca(QVBoxLayout* layout);
    void montaGrade(QVBoxLayout* layout);
    void montaSelecaoMultipla(QVBoxLayout* layout);
    void montaAtalhos();
    void ligaAcoes();
    void retranslateUi();
    // Closes the query and writes the wrapped statement; opens it when asked.
    void MontaConsulta(bool abrir);
    void abreConsulta();
    void confirma();
    void marcaTodas(const std::function<bool(const db::Variant&)>& novoValor);
    void coleta(QStringList& lista);
    OpcaoCaixa opcaoCaixa() const;
    // The ticks outlive a search and the active filter: kept by the row's
    // result value before the statement is rebuilt, put back after it runs.
    QString chaveDaLinha(int linha) const;
    void guardaMarcas();
    void devolveMarcas();

    QStringList m_marcadas;
    bool m_filtroAtivo = false;
    bool m_multipla = false;
    bool m_exibindo = false;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace lirva::lookup
