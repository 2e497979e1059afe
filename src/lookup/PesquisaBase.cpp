/*
 * Builds the modal lookup dialogs and the widgets they share. PesquisaBase owns the statement
 * (Query), the grid that shows it through DataSource1, an OK/Cancel tool bar and a row-count
 * label. PesquisaMarcadores adds the search panel and runs the whole flow. executa wraps the
 * caller's SELECT with the markers, opens it, fills the column list, runs the dialog and returns
 * the chosen row's value. A search rewrites the WHERE region and a title click rewrites the ORDER
 * BY region. Every reopen goes through abreConsulta, and m_colunaOrdem and m_ordemDescendente
 * carry the sort mark from one reopen to the next.
 */
#include "lookup/PesquisaBase.h"

#include "lookup/LookupQuery.h"
#include "lookup/TextosPesquisa.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowGrid.h"
#include "platform/ui/SettleLayout.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace lirva::lookup {

namespace {

// The whole name must match, with ASCII letters compared without case, so "rowid" and "RowId"
// match but "ROWID_2" does not.
bool ehRowid(const std::string& nome)
{
    return maiusculasAscii(nome) == "ROWID";
}

} // namespace

// Each item's data keeps the untranslated operator text; only the shown text is translated.
// operadorEscolhido returns that data, and Predicado accepts only texts from its closed list.
void preencheOperadores(QComboBox* lista, const QStringList& operadores)
{
    for (const QString& operador : operadores)
        lista->addItem(operador, operador);
    traduzOperadores(lista);
}

// Translates from the item data, not from the shown text, so calling it again after a language
// change never translates an already translated text.
void traduzOperadores(QComboBox* lista)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->setItemText(
            i, QCoreApplication::translate("lirva::lookup::Operadores",
                                           lista->itemData(i).toString().toUtf8().constData()));
}

// Returns the untranslated operator, so the search works the same whatever the interface language.
QString operadorEscolhido(const QComboBox* lista)
{
    return lista->currentData().toString();
}

// The count label is created here but not laid out; mostraContagem puts it at the bottom once the
// derived dialog has added its own widgets.
PesquisaBase::PesquisaBase(QWidget* parent) : QDialog(parent), Query("Data_Base")
{
    setModal(true);
    resize(560, 380);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    m_layout->addWidget(ToolBar1);
    B_OK = criaBotao(QStringLiteral("B_OK"), ToolBar1);
    ToolBar1->addWidget(B_OK);
    B_Cancela = criaBotao(QStringLiteral("B_Cancela"), ToolBar1);
    ToolBar1->addWidget(B_Cancela);
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });

    DataSource1 = new QueryModel(Query, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSource1);
    ui::makeRowPickingGrid(DBGrid1);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // The grid passes the field name held in the PapelNomeCampo role, not the shown title, because
    // escreveOrdem writes that name into the statement.
    ui::connectGuarded(
        DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
            DBGrid1TitleClick(
                DataSource1->headerData(secao, Qt::Horizontal, PapelNomeCampo).toString());
        });
    ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { accept(); });
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblContagem->setContentsMargins(6, 0, 6, 4);
    // Called qualified because the derived dialog's widgets do not exist yet; PesquisaMarcadores
    // calls its own version after building them.
    PesquisaBase::retranslateUi();
}

void PesquisaBase::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    DBGrid1->setAccessibleName(tr("Registros"));
}

void PesquisaBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // retranslateUi is virtual here, so a language change also refreshes the derived dialog's
    // texts.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// Example: the constructor left the label out of the layout, so indexOf gives -1. removeWidget
// then does nothing, and the label is appended under Panel1 and the grid.
void PesquisaBase::mostraContagem()
{
    // Placed last, under whatever the derived dialog put in the layout.
    if (m_layout->indexOf(lblContagem) != m_layout->count() - 1) {
        m_layout->removeWidget(lblContagem);
        m_layout->addWidget(lblContagem);
    }
    lblContagem->setText(textoContagem(DataSource1->rowCount()));
}

// The column is stored even when no grid column carries that field name. With an empty name or no
// match, the sort indicator is hidden. The direction comes from m_ordemDescendente.
void PesquisaBase::marcaOrdem(const QString& coluna)
{
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    m_colunaOrdem = coluna;
    for (int c = 0; c < DataSource1->columnCount(); ++c)
        if (!coluna.isEmpty() &&
            DataSource1->headerData(c, Qt::Horizontal, PapelNomeCampo).toString() == coluna) {
            titulos->setSortIndicatorShown(true);
            titulos->setSortIndicator(c, m_ordemDescendente ? Qt::DescendingOrder
                                                            : Qt::AscendingOrder);
            return;
        }
    titulos->setSortIndicatorShown(false);
}

PesquisaBase::~PesquisaBase() = default;

void PesquisaBase::setVisible(bool visible)
{
    // The layout settles before the first paint, so the window does not show with stale sizes.
    if (visible)
        ui::settleLayout(this);
    QDialog::setVisible(visible);
}

QToolButton* botaoDePesquisa(const QString& nome, QWidget* pai)
{
    auto* botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setAutoRaise(true);
    botao->setMinimumSize(65, 26);
    QFont fonte = botao->font();
    fonte.setBold(true);
    botao->setFont(fonte);
    return botao;
}

// The actions get no text here; each dialog's retranslateUi sets it. The caller chooses the
// shortcut contexts and where the actions live.
MenuPesquisa criaMenuPesquisa(QWidget* dono)
{
    MenuPesquisa m;
    m.menu = new QMenu(dono);
    m.menu->setObjectName(QStringLiteral("PopupMenu1"));
    m.pesquisar = m.menu->addAction(QString());
    m.pesquisar->setObjectName(QStringLiteral("Pesquisar1"));
    m.pesquisar->setShortcut(Qt::Key_F3);
    m.menu->addSeparator();
    m.ok = m.menu->addAction(QString());
    m.ok->setObjectName(QStringLiteral("OK1"));
    m.ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m.cancela = m.menu->addAction(QString());
    m.cancela->setObjectName(QStringLiteral("Cancela1"));
    m.cancela->setShortcut(Qt::Key_Escape);
    return m;
}

OpcaoCaixa OpcoesCaixa::escolhida() const
{
    // Maiusculas is the fallback whenever neither of the other two buttons is checked.
    if (minusculas->isChecked())
        return OpcaoCaixa::Minusculas;
    if (identico->isChecked())
        return OpcaoCaixa::Identico;
    return OpcaoCaixa::Maiusculas;
}

OpcoesCaixa criaOpcoesCaixa(QWidget* pai)
{
    OpcoesCaixa o;
    o.maiusculas = new QRadioButton(pai);
    o.maiusculas->setObjectName(QStringLiteral("RadioMaiuscula"));
    o.minusculas = new QRadioButton(pai);
    o.minusculas->setObjectName(QStringLiteral("RadioMinuscula"));
    o.identico = new QRadioButton(pai);
    o.identico->setObjectName(QStringLiteral("RadioIdentico"));
    // One button starts checked, so the choice is defined before the user touches the options.
    o.maiusculas->setChecked(true);
    return o;
}

PainelBusca criaPainelBusca(QWidget* dono, const QStringList& operadores, int larguraTexto)
{
    PainelBusca p;
    p.painel = new QWidget(dono);
    p.painel->setObjectName(QStringLiteral("Panel1"));
    p.layout = new QHBoxLayout(p.painel);
    p.layout->setContentsMargins(4, 2, 4, 2);
    p.campos = new QComboBox(p.painel);
    p.campos->setObjectName(QStringLiteral("ComboBox1"));
    p.operadores = new QComboBox(p.painel);
    p.operadores->setObjectName(QStringLiteral("ComboBox2"));
    preencheOperadores(p.operadores, operadores);
    p.texto = new QLineEdit(p.painel);
    p.texto->setObjectName(QStringLiteral("Word_Search"));
    p.texto->setMinimumWidth(larguraTexto);
    p.caixa = criaOpcoesCaixa(p.painel);
    p.layout->addWidget(p.campos);
    p.layout->addWidget(p.operadores);
    // Stretch factor 1: the search box takes the panel's spare width.
    p.layout->addWidget(p.texto, 1);
    p.layout->addWidget(p.caixa.maiusculas);
    p.layout->addWidget(p.caixa.minusculas);
    p.layout->addWidget(p.caixa.identico);
    return p;
}

// Example: with three columns and column 0 hidden (ROWID), the cursor lands on row 0, column 1.
// The loop stops at the last column even when it is hidden.
void poeNaPrimeiraLinha(db::Query& consulta, QTableView* grade, int colunas)
{
    if (!consulta.active() || consulta.recordCount() == 0)
        return;
    consulta.first();
    int coluna = 0;
    while (coluna < colunas - 1 && grade->isColumnHidden(coluna))
        ++coluna;
    grade->setCurrentIndex(grade->model()->index(0, coluna));
}

QToolButton* PesquisaBase::criaBotao(const QString& nome, QWidget* pai)
{
    return botaoDePesquisa(nome, pai);
}

// The order matters. QueryAfterOpen hides columns before the cursor looks for the first visible
// one. The sort mark is reapplied after the reopen because the model's columns may have changed.
// The count shows the new row total.
void PesquisaBase::abreConsulta()
{
    reabreConsulta(Query, *DataSource1);
    QueryAfterOpen();
    poeCursorNaPrimeiraLinha();
    marcaOrdem(m_colunaOrdem);
    mostraContagem();
}

void PesquisaBase::poeCursorNaPrimeiraLinha()
{
    poeNaPrimeiraLinha(Query, DBGrid1, DataSource1->columnCount());
}

// Sizes the window to its contents, within 90% of the screen's width and 80% of its height.
void PesquisaBase::ajustaTamanho()
{
    // Measured before the first showing: fonts and styles must be in place,
    // or the bold buttons of the search panel measure narrower than drawn.
    ensurePolished();
    m_layout->invalidate();
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const int larguraMaxima = tela.width() * 9 / 10;
    const int alturaMaxima = tela.height() * 8 / 10;
    // Around the columns: the grid's frame, its vertical scroll bar and the
    // window's margins.
    const int moldura =
        2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width() +
        m_layout->contentsMargins().left() + m_layout->contentsMargins().right() + 4;

    // Not yet shown, the grid measures every row (up to the header's precision).
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    std::vector<int> larguras;
    std::vector<int> minimas;
    int total = 0;
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        if (DBGrid1->isColumnHidden(c)) {
            // Hidden columns keep a zero entry, so vector positions stay equal to model column
            // numbers.
            larguras.push_back(0);
            minimas.push_back(0);
            continue;
        }
        const int titulo = titulos->sectionSizeHint(c);
        DBGrid1->resizeColumnToContents(c); // the wider of title and contents
        larguras.push_back(DBGrid1->columnWidth(c) + 8);
        minimas.push_back(titulo + 8);
        total += larguras.back();
    }
    // Too wide for the screen: the long texts give way, never below their title.
    const int disponivel = larguraMaxima - moldura;
    // Example: 860 px available, widths 1200 and 100, minimums 100 and 60. Each pass trims the
    // widest column by at most a quarter of its width: 1200→900→675→507→500. The loop stops once
    // the total fits, or when the widest column is already at its title width.
    while (total > disponivel) {
        auto maior = std::max_element(larguras.begin(), larguras.end());
        const std::size_t i = std::size_t(maior - larguras.begin());
        const int corte = std::min(total - disponivel, *maior - minimas[i]);
        if (corte <= 0)
            break;
        *maior -= std::min(corte, std::max(1, *maior / 4));
        total = 0;
        for (int l : larguras)
            total += l;
    }
    for (std::size_t c = 0; c < larguras.size(); ++c)
        if (larguras[c] > 0)
            DBGrid1->setColumnWidth(int(c), larguras[c]);

    // Room for 8 to 15 rows: a 3-row result still gets 8 rows of height, and a 40-row result gets
    // 15. The grid's own hint is subtracted from the layout's so that only the other widgets'
    // height remains.
    const int linhas = std::min(DataSource1->rowCount(), 15);
    const int altura = m_layout->sizeHint().height() - DBGrid1->sizeHint().height() +
                       titulos->sizeHint().height() +
                       std::max(linhas, 8) * DBGrid1->verticalHeader()->defaultSectionSize() +
                       2 * DBGrid1->frameWidth() + 8;
    const int largura =
        std::min(std::max(total + moldura, m_layout->sizeHint().width()), larguraMaxima);
    // The window only grows here, never shrinks below its current size.
    resize(std::max(width(), largura), std::max(height(), std::min(altura, alturaMaxima)));
}

// Returns -1 when the query is closed or empty. With rows but no current grid index, it returns
// row 0.
int PesquisaBase::linhaAtual() const
{
    if (!Query.active() || Query.recordCount() == 0)
        return -1;
    const QModelIndex atual = DBGrid1->currentIndex();
    return atual.isValid() ? atual.row() : 0;
}

db::Variant PesquisaBase::valorNoCursor(int coluna) const
{
    const int linha = linhaAtual();
    // A zero resultField reaches here as -1 and gives null, as does any column past the last
    // field.
    if (linha < 0 || coluna < 0 || coluna >= Query.fieldCount())
        return db::Variant::null();
    const db::Variant& valor = Query.valueAt(linha, coluna);
    // An empty value is returned as null, the same as "nothing chosen".
    return valor.isEmpty() ? db::Variant::null() : valor;
}

// The panel's widgets are used below through the members ComboBox1, ComboBox2, Word_Search and
// Panel1.
PesquisaMarcadores::PesquisaMarcadores(const Perfil& perfil, QWidget* parent)
    : PesquisaBase(parent), m_perfil(perfil)
{
    // Room for a word or two of a name.
    const PainelBusca busca = criaPainelBusca(this, perfil.operadores, 220);
    adotaPainelBusca(*this, busca);
    QHBoxLayout* painel = busca.layout;
    // Measured from their items at once, not only when first shown, so that
    // the window is sized for the whole panel before it appears.
    for (QComboBox* lista : {ComboBox1, ComboBox2})
        lista->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // In the tool bar, the search button starts disabled and Word_SearchChange enables it once the
    // box has text. m_acaoBotaoPesquisa is set only on this path.
    if (perfil.botaoNaBarra) {
        m_botaoPesquisa = criaBotao(QStringLiteral("B_Localiza"), ToolBar1);
        m_botaoPesquisa->setEnabled(false);
        m_acaoBotaoPesquisa = ToolBar1->addWidget(m_botaoPesquisa);
    } else {
        m_botaoPesquisa = criaBotao(QStringLiteral("B_Pesquisa"), Panel1);
        painel->addWidget(m_botaoPesquisa);
    }
    // The grid takes the spare height; the count label follows later, through mostraContagem.
    m_layout->addWidget(Panel1);
    m_layout->addWidget(DBGrid1, 1);

    // Short-cuts of the context menus. Enter confirms in the grid (and, in
    // TF_PesquisaGlobal5, in the lists and case options) and searches in the
    // search box (in TF_PesquisaGlobal2, anywhere on the panel); Esc and F3
    // work anywhere.
    const MenuPesquisa menu = criaMenuPesquisa(this);
    adotaMenuPesquisa(*this, menu);
    // Find and Cancel work from anywhere in the window. OK1 and Localizar1 share Return and Enter,
    // so each is limited to its own widgets to keep the key unambiguous.
    for (QAction* a : {Pesquisar1, Cancela1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    OK1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(OK1);
    Localizar1 = new QAction(this);
    Localizar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Localizar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The search box's context menu holds only Localizar1, not the window's menu.
    auto* PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(Localizar1);
    if (perfil.botaoNaBarra) {
        Word_Search->addAction(Localizar1);
        for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, RadioMaiuscula,
                                                          RadioMinuscula, RadioIdentico})
            w->addAction(OK1);
    } else {
        Panel1->addAction(Localizar1);
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Builds one slot per widget, mapping the click point from that widget to the screen.
    auto mostraMenu = [this](QWidget* w) {
        return [this, w](const QPoint& p) { PopupMenu1->popup(w->mapToGlobal(p)); };
    };
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, mostraMenu(DBGrid1));
    connect(this, &QWidget::customContextMenuRequested, this, mostraMenu(this));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        Word_Search, &QWidget::customContextMenuRequested, this,
        [this, PopupMenu2](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    // Enter on an empty grid picks nothing: the dialog stays.
    ui::connectGuarded(OK1, &QAction::triggered, this, [this] {
        if (linhaAtual() >= 0)
            accept();
    });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { reject(); });
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });
    ui::connectGuarded(m_botaoPesquisa, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    // Only tool-bar profiles track the text, because Word_SearchChange acts only when the button
    // is in the tool bar.
    if (perfil.botaoNaBarra)
        connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    PesquisaMarcadores::retranslateUi();
}

void PesquisaMarcadores::retranslateUi()
{
    PesquisaBase::retranslateUi();
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    if (m_perfil.botaoNaBarra) {
        m_botaoPesquisa->setText(tr("&Localizar"));
        m_botaoPesquisa->setToolTip(tr("Localiza um registro"));
        Localizar1->setText(tr("Localizar"));
    } else {
        m_botaoPesquisa->setText(tr("&Pesquisar"));
        Localizar1->setText(tr("&Localizar"));
    }
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    ComboBox1->setAccessibleName(tr("Campo"));
    ComboBox2->setAccessibleName(tr("Operador"));
    Word_Search->setAccessibleName(tr("Texto a localizar"));
    traduzOperadores(ComboBox2);
}

OpcaoCaixa PesquisaMarcadores::opcaoCaixa() const
{
    // Wraps the dialog's radio buttons so the choice rule of OpcoesCaixa::escolhida is reused.
    return OpcoesCaixa{RadioMaiuscula, RadioMinuscula, RadioIdentico}.escolhida();
}

// resultField, defaultField and defaultOperator count from 1. Zero gives index -1, which means no
// preselection or a null result.
db::Variant PesquisaMarcadores::executa(const std::string& sql, int resultField, int defaultField,
                                        int defaultOperator, pgStyle style,
                                        const std::string& orderField)
{
    Query.close();
    Query.setSql(envolveConsulta(sql, orderField));
    // Trimmed so that the sort mark matches the grid's field name.
    m_colunaOrdem = QString::fromStdString(aparaBrancos(orderField));
    m_ordemDescendente = false;
    abreConsulta();

    // Any other style leaves a plain list: the panel, the search button and F3 are hidden or
    // disabled.
    m_wordSearch = style == pgWordSearch;
    // A tool bar's button shows and hides through its action.
    if (m_acaoBotaoPesquisa)
        m_acaoBotaoPesquisa->setVisible(m_wordSearch);
    else
        m_botaoPesquisa->setVisible(m_wordSearch);
    Panel1->setVisible(m_wordSearch);
    Pesquisar1->setEnabled(m_wordSearch);
    if (m_wordSearch) {
        ComboBox1->clear();
        for (const db::Field& f : Query.fields()) {
            const QString nome = QString::fromStdString(f.fieldName());
            // Shows the title from tituloDaColuna but stores the field name, which is what
            // escreveCondicao writes into the condition.
            ComboBox1->addItem(tituloDaColuna(nome), nome);
        }
        ComboBox1->setCurrentIndex(defaultField - 1);
        // Example: fields ROWID and NOME with defaultField 2 select NOME. Removing ROWID keeps
        // NOME current. With defaultField 1, ROWID was current, so the list is left with no choice
        // and B_LocalizaClick does nothing.
        if (m_perfil.ocultaRowid) {
            // The preselection counts the ROWID column; it leaves the list after.
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ehRowid(ComboBox1->itemData(i).toString().toStdString())) {
                    const bool eraAtual = ComboBox1->currentIndex() == i;
                    ComboBox1->removeItem(i);
                    if (eraAtual)
                        ComboBox1->setCurrentIndex(-1);
                    break;
                }
        }
        ComboBox2->setCurrentIndex(defaultOperator - 1);
    }
    // Sets the tool-bar button's state for the text the box already holds.
    Word_SearchChange();
    // Sized before exec, so the window opens at its final size.
    ajustaTamanho();

    const int resultado = exec();
    db::Variant valor = db::Variant::null();
    if (resultado == QDialog::Accepted)
        valor = valorNoCursor(resultField - 1);
    Query.close();
    DataSource1->reset();
    return valor;
}

void PesquisaMarcadores::showEvent(QShowEvent* event)
{
    PesquisaBase::showEvent(event);
    // With the search box shown, it gets the focus with its text selected, so typing replaces the
    // previous word.
    if (m_wordSearch && Word_Search->isEnabled()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Runs on every reopen; without the ROWID profile it shows every column, which undoes any earlier
// hiding.
void PesquisaMarcadores::QueryAfterOpen()
{
    for (int i = 0; i < Query.fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, m_perfil.ocultaRowid &&
                                        ehRowid(Query.fields()[std::size_t(i)].fieldName()));
}

void PesquisaMarcadores::Word_SearchChange()
{
    if (m_perfil.botaoNaBarra)
        m_botaoPesquisa->setEnabled(!Word_Search->text().isEmpty());
}

void PesquisaMarcadores::B_LocalizaClick()
{
    // An unchosen column or operator would leave escreveCondicao without a column name or operator
    // text.
    if (ComboBox1->currentIndex() < 0 || ComboBox2->currentIndex() < 0)
        return; // no column or operator chosen: nothing to search on
    {
        // The wait cursor is scoped so it ends before any message box below.
        ui::WaitCursor cursor;
        escreveCondicao(Query, ComboBox1->currentData().toString().toStdString(),
                        operadorEscolhido(ComboBox2).toStdString(), opcaoCaixa(),
                        Word_Search->text().toStdString());
        abreConsulta();
    }
    if (Query.recordCount() == 0) {
        // The warning needs a visible dialog to attach to; while hidden, a search with no rows
        // stays silent.
        if (isVisible())
            avisaNenhumRegistro(this, Word_Search);
        return;
    }
    if (!m_perfil.umaLinhaConfirma)
        return;
    // Only an exact single match confirms by itself.
    if (Query.recordCount() == 1)
        accept(); // as B_OK
    // With several rows the cursor stands on the first (abreConsulta put it there).
}

// Runs the same search as the button; afterwards the focus moves to the grid so Enter can confirm
// the row.
void PesquisaMarcadores::Localizar1Click()
{
    B_LocalizaClick();
    // With no rows the focus stays in the search box, for the next word.
    if (isVisible() && Query.recordCount() > 0)
        DBGrid1->setFocus();
}

// Always sorts ascending: a second click on the same title does not toggle. The WHERE region is
// kept, so the current search stays applied.
void PesquisaMarcadores::DBGrid1TitleClick(const QString& coluna)
{
    ui::WaitCursor cursor;
    escreveOrdem(Query, coluna.toStdString());
    m_colunaOrdem = coluna;
    m_ordemDescendente = false;
    abreConsulta();
}

} // namespace lirva::lookup
