/*
 * A lookup dialog that returns a list of strings, either one row's columns or the picked keys of
 * many rows. The constructor builds a toolbar, a search panel with "Ativos"/"Inativos" boxes, a
 * grid over SelecaoModel behind a sort proxy, a bar of tick buttons and a row count. The caller
 * fills parametrosPesquisa and calls Open, which wraps the statement, binds its columns to grid
 * columns by position, fills the field list and runs the dialog; each showing runs a first search.
 * Every search rebuilds the statement from parametrosPesquisa.Sql. Ticks survive between searches
 * in m_marcadas, keyed by the text of the ResultField column, until coleta gathers them.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include "lookup/DesenhoSelecao.h"
#include "lookup/LookupQuery.h"
#include "lookup/PesquisaBase.h"
#include "lookup/QueryModel.h"
#include "lookup/TextosPesquisa.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RowGrid.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace lirva::lookup {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

QToolButton* botao(const char* nome, QWidget* pai)
{
    return botaoDePesquisa(QString::fromLatin1(nome), pai);
}

bool contemAtivo(const std::string& sql)
{
    // An ASCII upper-case substring test over the whole statement, so "ativo" in any case matches,
    // and so does a word that contains it, such as "INATIVO".
    return maiusculasAscii(sql).find("ATIVO") != std::string::npos;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : QDialog(parent), Query("Data_Base")
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setModal(true);
    resize(800, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The order matters: montaAtalhos uses the grid and the search widgets built before it,
    // ligaAcoes uses the actions montaAtalhos creates, and retranslateUi needs every widget to
    // exist.
    montaBarra(layout);
    montaPainelBusca(layout);
    montaGrade(layout);
    montaSelecaoMultipla(layout);
    montaAtalhos();
    ligaAcoes();
    retranslateUi();
    // The parameters start from their defaults; the caller fills them before each Open.
    ReiniciaParametros();
}

void TF_PesquisaGlobal5Report::montaBarra(QVBoxLayout* layout)
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    layout->addWidget(ToolBar1);
    B_OK = botao("B_OK", ToolBar1);
    B_Cancela = botao("B_Cancela", ToolBar1);
    B_Localiza = botao("B_Localiza", ToolBar1);
    // Word_SearchChange enables the button once the search box holds text.
    B_Localiza->setEnabled(false);
    for (QToolButton* b : {B_OK, B_Cancela, B_Localiza})
        ToolBar1->addWidget(b);
}

void TF_PesquisaGlobal5Report::montaPainelBusca(QVBoxLayout* layout)
{
    const PainelBusca busca = criaPainelBusca(
        this,
        {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
         QStringLiteral(">="), QStringLiteral("<>")},
        140);
    // Panel1, ComboBox1, ComboBox2, Word_Search and the case buttons used from here on come from
    // the panel built above.
    adotaPainelBusca(*this, busca);
    QHBoxLayout* painel = busca.layout;
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(6, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    // "Ativos" starts checked; showEvent puts both boxes back to this state on every showing.
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    painel->addWidget(pnlAtivo);
    layout->addWidget(Panel1);
}

void TF_PesquisaGlobal5Report::montaGrade(QVBoxLayout* layout)
{
    DataSource1 = new SelecaoModel(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    cxGrid1Ordem = new QSortFilterProxyModel(this);
    cxGrid1Ordem->setSourceModel(DataSource1);
    // The proxy sorts on the model's PapelOrdem role rather than on the displayed text.
    cxGrid1Ordem->setSortRole(SelecaoModel::PapelOrdem);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(cxGrid1Ordem);
    ui::makeRowPickingGrid(cxGrid1);
    cxGrid1->setItemDelegate(new DesenhoSelecao(
        cxGrid1, [this] { return m_filtroAtivo; }, cxGrid1));
    // Index -1 means no column starts sorted; the view keeps the query's own order until a title
    // is clicked.
    cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->setColumnHidden(SelecaoModel::grdAtivo, true);
    // The filter gives the grid's key presses to eventFilter first, which handles Space there.
    cxGrid1->installEventFilter(this);
    layout->addWidget(cxGrid1, 1);
    // The whole viewport repaints whenever the current row changes, not only the cells that
    // changed.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, cxGrid1->viewport(),
            [this] { cxGrid1->viewport()->update(); });
}

void TF_PesquisaGlobal5Report::montaSelecaoMultipla(QVBoxLayout* layout)
{
    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* multipla = new QHBoxLayout(pnlMultiplasSelecao);
    multipla->setContentsMargins(4, 2, 4, 4);
    b_SelecionarTodos = botao("b_SelecionarTodos", pnlMultiplasSelecao);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", pnlMultiplasSelecao);
    b_InverterSelecao = botao("b_InverterSelecao", pnlMultiplasSelecao);
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) {
        // The buttons never take the focus, so after a click Space and Enter still reach the grid.
        b->setFocusPolicy(Qt::NoFocus);
        multipla->addWidget(b);
    }
    multipla->addStretch(1);
    layout->addWidget(pnlMultiplasSelecao);
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblContagem->setContentsMargins(6, 0, 6, 4);
    layout->addWidget(lblContagem);
}

void TF_PesquisaGlobal5Report::montaAtalhos()
{
    // Short-cuts: Enter searches in the search box and confirms in the grid,
    // the lists and the case options; Esc and F3 work anywhere.
    const MenuPesquisa menu = criaMenuPesquisa(this);
    adotaMenuPesquisa(*this, menu);
    // OK1 fires only inside the widgets it is added to below, so Enter confirms from the grid, the
    // lists and the case buttons, but not from the search box, where Localizar1 takes Enter.
    OK1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (QAction* a : {Pesquisar1, Cancela1}) {
        // Pesquisar1 and Cancela1 work anywhere in the window.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cxGrid1, ComboBox1, ComboBox2, RadioMaiuscula,
                                                      RadioMinuscula, RadioIdentico})
        w->addAction(OK1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Localizar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Word_Search->addAction(Localizar1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    // The grid is a scroll area, so its request arrives in viewport coordinates; it is mapped from
    // the viewport, not from the grid.
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(p)); });
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });
}

void TF_PesquisaGlobal5Report::ligaAcoes()
{
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    // Enter on an empty grid picks nothing: the dialog stays.
    ui::connectGuarded(OK1, &QAction::triggered, this, [this] {
        if (linhaAtual() >= 0)
            accept();
    });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { reject(); });
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this] {
        B_LocalizaClick();
        // With no rows the focus stays in the search box, for the next word.
        if (isVisible() && Query.recordCount() > 0)
            cxGrid1->setFocus();
    });
    // Clicks only: the dialog's own resets of the boxes run no search.
    ui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    ui::connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                       [this] { b_SelecionarTodosClick(); });
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                       [this] { b_DesmarcarTodosClick(); });
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                       [this] { b_InverterSelecaoClick(); });
    ui::connectGuarded(cxGrid1, &QTableView::doubleClicked, this,
                       [this] { cxGrid1DBTableView1DblClick(); });
    // A plain connection: Word_SearchChange only enables or disables the button.
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
    ComboBox1->setAccessibleName(tr("Campo"));
    ComboBox2->setAccessibleName(tr("Operador"));
    Word_Search->setAccessibleName(tr("Texto a localizar"));
    cxGrid1->setAccessibleName(tr("Registros"));
    // The operator list's entries are translated too, so a language change reaches every visible
    // text.
    traduzOperadores(ComboBox2);
}

void TF_PesquisaGlobal5Report::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_PesquisaGlobal5Report::ReiniciaParametros()
{
    // Resetting to a default TParametrosPesquisa drops the caller's statement and options; done
    // and Open call this after each call.
    parametrosPesquisa = TParametrosPesquisa{};
}

OpcaoCaixa TF_PesquisaGlobal5Report::opcaoCaixa() const
{
    return OpcoesCaixa{RadioMaiuscula, RadioMinuscula, RadioIdentico}.escolhida();
}

int TF_PesquisaGlobal5Report::linhaAtual() const
{
    // -1 means no row to pick; both Enter and a double click then do nothing.
    if (!Query.active() || Query.recordCount() == 0)
        return -1;
    const QModelIndex atual = cxGrid1->currentIndex();
    // With rows but no current cell, the first row counts as picked.
    if (!atual.isValid())
        return 0;
    // The view row is mapped through the sort proxy to a query row. With three rows sorted in
    // reverse, view row 0 is query row 2.
    return cxGrid1Ordem->mapToSource(atual).row();
}

void TF_PesquisaGlobal5Report::MontaConsulta(bool abrir)
{
    Query.close();
    DataSource1->reset();
    // The statement is always rebuilt from the caller's original, so the previous search's
    // condition and filter are dropped. abrir false lets B_LocalizaClick add them before the query
    // runs.
    Query.setSql(envolveConsultaRelatorio(parametrosPesquisa.Sql));
    if (abrir)
        abreConsulta();
}

void TF_PesquisaGlobal5Report::abreConsulta()
{
    reabreConsulta(Query, *DataSource1);
    // Ticks are put back before the first row is selected and the count is written, so they show
    // as soon as the rows appear.
    devolveMarcas();
    poeNaPrimeiraLinha(Query, cxGrid1, SelecaoModel::Colunas);
    lblContagem->setText(textoContagem(Query.recordCount()));
}

QString TF_PesquisaGlobal5Report::chaveDaLinha(int linha) const
{
    // ResultField is a 0-based column index here. If it is outside the columns, or the query is
    // closed, every row gets the empty key.
    const int campo = parametrosPesquisa.ResultField;
    if (!Query.active() || campo < 0 || campo >= Query.fieldCount())
        return {};
    return QString::fromStdString(db::variantText(Query.valueAt(linha, campo)));
}

void TF_PesquisaGlobal5Report::guardaMarcas()
{
    const int sel = DataSource1->vinculo(SelecaoModel::grdColunSelecionado);
    // The rows before the first search, the active filter not yet applied,
    // were never shown: their ticks are not the user's.
    if (!m_multipla || sel < 0 || !Query.active() || m_exibindo)
        return;
    // Only rows in the current result are touched, so keys of rows a search has hidden stay in the
    // list. A ticked key is added once; an unticked one is removed with all its copies.
    for (int linha = 0; linha < Query.recordCount(); ++linha) {
        const QString chave = chaveDaLinha(linha);
        const bool marcada = SelecaoModel::marcado(Query.valueAt(linha, sel));
        if (marcada && !m_marcadas.contains(chave))
            m_marcadas << chave;
        else if (!marcada)
            m_marcadas.removeAll(chave);
    }
}

void TF_PesquisaGlobal5Report::devolveMarcas()
{
    // The counterpart of guardaMarcas after a reopen; it only adds ticks, never removes them.
    const int sel = DataSource1->vinculo(SelecaoModel::grdColunSelecionado);
    if (!m_multipla || sel < 0 || !Query.active())
        return;
    for (int linha = 0; linha < Query.recordCount(); ++linha) {
        const bool marcada = SelecaoModel::marcado(Query.valueAt(linha, sel));
        // Only rows not already ticked are marked, so each row is set at most once.
        if (m_marcadas.contains(chaveDaLinha(linha)) && !marcada)
            DataSource1->marca(linha, true);
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> resultado;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        // The mode is read once per call; the tick column, the grid's bindings and coleta all
        // follow it.
        m_multipla = p.utilizaMultiplasSelecao;
        // Ticks from an earlier call do not carry into this one.
        m_marcadas.clear();
        // 1. The tick column and the bottom buttons belong to multiple selection.
        pnlMultiplasSelecao->setVisible(m_multipla);
        cxGrid1->setColumnHidden(SelecaoModel::grdColunSelecionado, !m_multipla);

        // 2. The active filter.
        if (p.nomeCampoAtivo.empty() && contemAtivo(p.Sql))
            p.nomeCampoAtivo = "ATIVO";
        m_filtroAtivo = !p.nomeCampoAtivo.empty();
        pnlAtivo->setVisible(m_filtroAtivo);
        // Hidden boxes keep their states, so the filter still applies with "Ativos" alone, the
        // state showEvent sets.
        chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

        // 3. The caller's statement, wrapped and run; the search panel always shows.
        cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // The header's indicator and the proxy are both reset, so no column order carries over
        // from the last call.
        cxGrid1Ordem->sort(-1);
        // The statement runs before the window shows; a refusal jumps to the catch, and the window
        // never opens.
        MontaConsulta(true);
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        // 4. The field list and the grid's columns, by position.
        QStringList campos;
        for (const db::Field& f : Query.fields())
            campos << QString::fromStdString(f.fieldName());
        // vinculos maps each grid column to a query column index, with -1 for unbound.
        std::vector<int> vinculos(SelecaoModel::Colunas, -1);
        if (m_filtroAtivo)
            if (db::Field* ativo = Query.findField(p.nomeCampoAtivo))
                vinculos[SelecaoModel::grdAtivo] = ativo->index();
        for (int k = 0; k < campos.size(); ++k) {
            // With multiple selection the statement's first column feeds grid column 0; without it
            // everything shifts one to the right. For example, three columns in single mode bind
            // grid columns 1, 2 and 3 to query columns 0, 1 and 2.
            const int coluna = m_multipla ? k : k + 1;
            if (coluna >= SelecaoModel::Colunas)
                throw std::out_of_range("The statement has more columns than the grid holds");
            vinculos[std::size_t(coluna)] = k;
        }
        DataSource1->setTituloSelecaoVazio(m_multipla);
        DataSource1->setVinculos(std::move(vinculos));
        const QString nomeAtivo = QString::fromStdString(p.nomeCampoAtivo);
        // Field names are upper-cased before the exact comparison, so nome has to be given in
        // upper case to match; -1 means not found.
        const auto posicao = [&campos](const QString& nome) {
            for (int i = 0; i < campos.size(); ++i)
                if (QString::fromStdString(maiusculasAscii(campos[i].toStdString())) == nome)
                    return i;
            return -1;
        };

        // 5. The active column leaves the list; the grid shows the display
        //    columns the statement fills, and nothing of the active column.
        if (m_filtroAtivo) {
            const int a = posicao(nomeAtivo);
            if (a >= 0)
                campos.removeAt(a);
        }
        // n is one past the last grid column that holds a display field. Multiple selection with
        // SEL, NOME, CNPJ and ATIVO leaves three names, so n = 3 and columns 1 and 2 show.
        const int n = int(campos.size()) + (m_multipla ? 0 : 1);
        for (int c = 1; c < SelecaoModel::grdAtivo; ++c)
            cxGrid1->setColumnHidden(c, c >= n);
        cxGrid1->setColumnHidden(SelecaoModel::grdAtivo, true);

        // 6. Many columns take the width of their content; a few share the grid's.
        QHeaderView* cabecalho = cxGrid1->horizontalHeader();
        cabecalho->setStretchLastSection(false);
        for (int c = 0; c < SelecaoModel::Colunas; ++c)
            cabecalho->setSectionResizeMode(c, QHeaderView::Interactive);
        // The count still includes SEL in multiple selection: SEL, NOME and CNPJ make three, so
        // those columns stretch.
        if (campos.size() > 3) {
            cxGrid1->resizeColumnsToContents();
        } else {
            for (int c = 1; c < SelecaoModel::grdAtivo; ++c)
                cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
        }
        cabecalho->setSectionResizeMode(SelecaoModel::grdColunSelecionado, QHeaderView::Fixed);
        // The tick column stays at a fixed width of 28 pixels.
        cabecalho->resizeSection(SelecaoModel::grdColunSelecionado, 28);

        // 7. SEL is no column to search on.
        if (m_multipla) {
            const int s = posicao(QStringLiteral("SEL"));
            if (s >= 0)
                campos.removeAt(s);
        }
        ComboBox1->clear();
        for (const QString& campo : std::as_const(campos))
            ComboBox1->addItem(tituloDaColuna(campo), campo);
        // DefaultField and DefaultOperator are 1-based. A 0 gives index -1, nothing is chosen, and
        // B_LocalizaClick then searches on nothing.
        ComboBox1->setCurrentIndex(p.DefaultField - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
        // The box keeps the text from the previous call, so the button's state is set to match it.
        Word_SearchChange();

        // 8. The search on show may already confirm.
        const int modal = exec();

        // 9. and 10.
        if (modal == QDialog::Accepted) {
            // The result is engaged even if coleta adds nothing, so an accepted dialog always
            // returns a list.
            resultado.emplace();
            coleta(*resultado);
            ReiniciaParametros();
        }
        // The query is closed and the model emptied after either outcome.
        Query.close();
        DataSource1->reset();
        return resultado;
    } catch (...) {
        // 11. No message: the caller gets nothing, or what was collected.
        ReiniciaParametros();
        Query.close();
        DataSource1->reset();
        return resultado;
    }
}

void TF_PesquisaGlobal5Report::coleta(QStringList& lista)
{
    const auto texto = [](const db::Variant& v) {
        return QString::fromStdString(db::variantText(v));
    };
    // Single pick: every column of the current row as text, or one empty string per column when
    // there is no row.
    if (!m_multipla) {
        const int linha = linhaAtual();
        for (int c = 0; c < Query.fieldCount(); ++c)
            lista << (linha < 0 ? QString() : texto(Query.valueAt(linha, c)));
        return;
    }
    if (!Query.active())
        return;
    Query.first();
    const int linhas = Query.recordCount();
    // With exactly one row, its columns come back whether or not it is ticked.
    if (linhas == 1) {
        for (int c = 0; c < Query.fieldCount(); ++c)
            lista << texto(Query.field(c).value());
        return;
    }
    const int sel = DataSource1->vinculo(SelecaoModel::grdColunSelecionado);
    const int resultado = parametrosPesquisa.ResultField;
    // The ticks on view are saved first, so the keys of hidden rows can be told apart from those
    // on view.
    guardaMarcas();
    QStringList escondidas = m_marcadas;
    while (!Query.eof()) {
        if (SelecaoModel::marcado(Query.field(sel).value())) {
            lista << texto(Query.field(resultado).value());
            // A key both on view and saved is listed once: it leaves escondidas when its row is
            // collected. With saved {"1","5"} and rows 1 (ticked) and 2 on view, the result is
            // "1", "5".
            escondidas.removeAll(lista.back());
        }
        Query.next();
    }
    // Rows ticked before a search or the active filter hid them.
    lista << escondidas;
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // The closing check: anything but OK resets the call's parameters.
    if (result != QDialog::Accepted)
        ReiniciaParametros();
    // Accept keeps the parameters, because Open still needs them for coleta; Open resets them
    // afterwards.
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // While this flag is set, guardaMarcas saves nothing, an empty result gives no message, and
    // confirma queues its acceptance.
    m_exibindo = true;
    Word_Search->setFocus();
    Word_Search->selectAll();
    // setChecked does not emit clicked, so these resets start no search of their own.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // A failing first search is reported and the dialog stays open.
    ui::guard([this] { B_LocalizaClick(); });
    m_exibindo = false;
}

void TF_PesquisaGlobal5Report::confirma()
{
    // While the window is still being shown its modal run has not begun:
    // the confirmation waits for it.
    if (m_exibindo)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The dialog may have been closed before the queued call runs; it is then not
                // accepted again.
                if (isVisible())
                    accept();
            },
            Qt::QueuedConnection);
    else
        accept();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    // Only the button follows the text: Enter, F3 and the search on show still run with an empty
    // box.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With the filter on and both boxes clear there is nothing to filter to, so no search runs.
    if (m_filtroAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                       ui::MsgType::Information, ui::MsgButton::OK, this);
        return;
    }
    if (ComboBox1->currentIndex() < 0 || ComboBox2->currentIndex() < 0)
        return; // no column or operator chosen: nothing to search on
    {
        ui::WaitCursor cursor;
        // The statement anew, without the previous condition and filter;
        // the ticks are kept aside and put back on the rows that return.
        guardaMarcas();
        MontaConsulta(false);
        // The condition takes the field name from the list's data, the chosen operator, the case
        // option and the typed text.
        escreveCondicao(Query, ComboBox1->currentData().toString().toStdString(),
                        operadorEscolhido(ComboBox2).toStdString(), opcaoCaixa(),
                        Word_Search->text().toStdString());
        if (m_filtroAtivo)
            acrescentaFiltroAtivo(Query, parametrosPesquisa.nomeCampoAtivo, chkAtivos->isChecked(),
                                  chkInativos->isChecked());
        abreConsulta();
    }
    // During the showing an empty result is silent; afterwards the user is told and the focus goes
    // back to the search box.
    if (Query.recordCount() == 0 && !m_exibindo) {
        avisaNenhumRegistro(this, Word_Search);
        return;
    }
    if (Query.recordCount() == 1)
        confirma();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    // clicked arrives after the box has toggled, so the search sees the new state. If that leaves
    // both boxes clear, the search shows its message and the box is checked again below.
    B_LocalizaClick();
    // The box just cleared was the last one: the message said so, it comes back.
    if (!chkAtivos->isChecked() && !chkInativos->isChecked())
        chkAtivos->setChecked(true);
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
    if (!chkAtivos->isChecked() && !chkInativos->isChecked())
        chkInativos->setChecked(true);
}

void TF_PesquisaGlobal5Report::marcaTodas(const std::function<bool(const db::Variant&)>& novoValor)
{
    // Without rows, or without a bound tick column, there is nothing to change.
    if (!Query.active() || Query.recordCount() == 0 ||
        DataSource1->vinculo(SelecaoModel::grdColunSelecionado) < 0)
        return;
    const QModelIndex lembrada = cxGrid1->currentIndex();
    // Rows are walked in view order and mapped to query rows, so a sorted grid changes the same
    // rows as an unsorted one.
    for (int linha = 0; linha < cxGrid1Ordem->rowCount(); ++linha) {
        const int fonte =
            cxGrid1Ordem->mapToSource(cxGrid1Ordem->index(linha, SelecaoModel::grdColunSelecionado))
                .row();
        const db::Variant* atual = DataSource1->valor(fonte, SelecaoModel::grdColunSelecionado);
        DataSource1->marca(fonte, novoValor(atual ? *atual : db::Variant::null()));
    }
    // The current cell is put back afterwards, so the user stays on the same row.
    if (lembrada.isValid())
        cxGrid1->setCurrentIndex(lembrada);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaTodas([](const db::Variant&) { return true; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaTodas([](const db::Variant&) { return false; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // 0 becomes 1; any other value, 2 or null included, becomes 0.
    marcaTodas([](const db::Variant& v) {
        if (v.isEmptyOrNull())
            return false;
        // Text counts as unticked only when it is exactly "0"; any other type is compared as a
        // number.
        if (v.isText())
            return v.text() == "0";
        return v.toDouble() == 0.0;
    });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    if (m_multipla)
        DataSource1->marca(linha, true);
    accept();
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject* watched, QEvent* event)
{
    // Space ticks or unticks the row under the cursor, whichever column has the focus.
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress && m_multipla &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ui::guard([this] {
            const int linha = linhaAtual();
            if (linha < 0)
                return;
            const db::Variant* v = DataSource1->valor(linha, SelecaoModel::grdColunSelecionado);
            // A null value or an unticked row becomes ticked; a ticked one becomes unticked.
            DataSource1->marca(linha, !(v && SelecaoModel::marcado(*v)));
        });
        // Space is consumed here, so the grid's own Space handling never runs in multiple
        // selection.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lirva::lookup
