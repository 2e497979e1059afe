/*
 * A single-pick lookup dialog built on PesquisaBase. The constructor lays a search panel over the
 * base's grid and wires the menu actions and the button. Each showing runs FormShow, which fills
 * :WordSearch when the panel is on and then runs the statement. Open runs the dialog modally and,
 * on acceptance, copies every column of the current row into Results, which GetResults serves
 * until the next confirmed Open. Title clicks re-order the rows through OrdenaPorColuna and mark
 * the ordered column.
 */
#include "lookup/C_PesquisaGlobal.h"

#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lirva::lookup {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : PesquisaBase(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* painel = new QHBoxLayout(Panel1);
    painel->setContentsMargins(4, 2, 4, 2);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Label1 = new QLabel(Panel1);
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // "Conteúdo" is the starting mode; defineParametro falls back to FinalizadoPor only when
    // neither of the first two buttons is checked.
    RadioButton1->setChecked(true);
    B_Pesquisa = criaBotao(QStringLiteral("B_Pesquisa"), Panel1);
    painel->addWidget(Word_Search, 1);
    painel->addWidget(Label1);
    painel->addWidget(RadioButton1);
    painel->addWidget(RadioButton2);
    painel->addWidget(RadioButton3);
    painel->addWidget(B_Pesquisa);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(DBGrid1, 1);

    // Only the grid carries PopupMenu1: its F3, Enter and Esc work there.
    const MenuPesquisa menu = criaMenuPesquisa(this);
    adotaMenuPesquisa(*this, menu);
    for (QAction* a : {Pesquisar1, OK1, Cancela1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DBGrid1->addAction(a);
    }
    // With a custom policy the grid emits customContextMenuRequested instead of showing a menu of
    // its own; the lambda maps the point to screen coordinates for PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->mapToGlobal(p)); });
    // Enter anywhere on the search panel searches and moves to the grid.
    Pesquisar2 = new QAction(this);
    Pesquisar2->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Bound to Panel1 and its children only, so Enter in the search box searches, while Enter in
    // the grid reaches OK1 instead.
    Pesquisar2->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Panel1->addAction(Pesquisar2);

    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_PesquisaClick(); });
    ui::connectGuarded(OK1, &QAction::triggered, this, [this] { accept(); });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { reject(); });
    ui::connectGuarded(Pesquisar2, &QAction::triggered, this, [this] { Pesquisar2Click(); });
    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    // Qualified, so this class's version runs, and it first runs the base's, before the panel's
    // own texts are set.
    TF_PesquisaGlobal::retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi()
{
    PesquisaBase::retranslateUi();
    Word_Search->setAccessibleName(tr("Texto a pesquisar"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar"));
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

db::Variant TF_PesquisaGlobal::Open()
{
    // Results is only rebuilt on acceptance, so after a cancelled Open GetResults still answers
    // from the last confirmed one.
    const int resultado = exec();
    db::Variant valor = db::Variant::null();
    if (resultado == QDialog::Accepted) {
        const int linha = linhaAtual();
        // One null per column, or none when the query is closed; with no current row (linha < 0)
        // the loop below leaves every entry null.
        Results.assign(std::size_t(std::max(Query.active() ? Query.fieldCount() : 0, 0)),
                       db::Variant::null());
        for (int c = 0; linha >= 0 && c < Query.fieldCount(); ++c)
            Results[std::size_t(c)] = valorNoCursor(c);
        // ResultField is 1-based: ResultField 1 reads column 0 of the current row.
        valor = valorNoCursor(ResultField - 1);
    }
    return valor;
}

db::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // 1-based: with three columns GetResults(3) returns Results[2], while GetResults(0) and
    // GetResults(4) return Null.
    if (index < 1 || std::size_t(index) > Results.size())
        return db::Variant::null();
    return Results[std::size_t(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    PesquisaBase::showEvent(event);
    // The statement's failure is reported; the window shows with an empty grid.
    ui::guard([this] { FormShow(); });
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // The box is emptied on every showing, so a word typed in an earlier call does not carry into
    // the next.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        defineParametro();
    } else {
        DBGrid1->setFocus();
    }
    // The statement runs whether or not the panel shows; without WordSearch, :WordSearch is not
    // set here.
    abreConsulta();
    ajustaTamanho();
}

void TF_PesquisaGlobal::defineParametro()
{
    ModoPesquisa modo = ModoPesquisa::FinalizadoPor;
    if (RadioButton1->isChecked())
        modo = ModoPesquisa::Conteudo;
    else if (RadioButton2->isChecked())
        modo = ModoPesquisa::IniciadoPor;
    // A statement without :WordSearch runs as written; the mode decides how padraoPalavra shapes
    // the typed text.
    if (Query.hasParam("WordSearch"))
        Query.setParamString("WordSearch", padraoPalavra(Word_Search->text().toStdString(), modo));
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    ui::WaitCursor cursor;
    // The parameter has to be set before abreConsulta runs, or the query would run with the
    // previous word.
    defineParametro();
    abreConsulta();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    // The focus moves to the grid, so a second Enter there confirms the row through OK1.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString& coluna)
{
    ui::WaitCursor cursor;
    bool aceito = false;
    try {
        aceito = OrdenaPorColuna(Query, coluna.toStdString(), [this] {
            ui::messageDlg(tr("Erro no filtro!"), ui::MsgType::Error, ui::MsgButton::OK, this);
        });
    } catch (...) {
        // The model is reset on the failing path too, since the query was changed before the
        // exception left; the exception then goes on to the caller.
        DataSource1->reset();
        throw;
    }
    DataSource1->reset();
    QueryAfterOpen();
    poeCursorNaPrimeiraLinha();
    if (aceito) {
        // A second click on the same title turns the order round.
        const std::string texto = Query.sqlText();
        // The order is read back from the marker comments in the statement's text, so a second
        // click on the same title finds " DESC " and marks it that way.
        m_ordemDescendente = texto.find(" DESC /* ORDER DESC */") != std::string::npos;
        const bool ordenada =
            m_ordemDescendente || texto.find(" ASC /* ORDER ASC */") != std::string::npos;
        // An empty name clears the mark when the statement carries neither marker.
        marcaOrdem(ordenada ? coluna : QString());
    }
    // A refused order ends the handler through ui::abortSilently; the error message has already
    // been shown by the callback above.
    if (!aceito)
        ui::abortSilently();
}

} // namespace lirva::lookup
