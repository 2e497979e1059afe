/*
 * Lists the rows of lirva_fis.inconsistencia_contabilizacao in a grid, with a row count under the
 * first column, and prints or previews the same rows as an A4 report. Q_Inconsistencia holds the
 * statement, and InconsistenciaModel exposes it to cxGrid1. Q_Relatorio, built on the same query,
 * feeds the report that montaRelatorio lays out. The constructor opens the query and runs
 * FormCreate, which captures the company, period and user that RelatorioBeforePrint writes into
 * the page header and PDF information. reabreConsulta can be called again to reload the rows,
 * column widths, current row and count.
 */
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/BarraFerramentas.h"
#include "framework/U_Preview.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/DataText.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Group.h"
#include "platform/report/Label.h"
#include "platform/report/Memo.h"
#include "platform/report/Rule.h"
#include "platform/report/SystemVariable.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowGrid.h"
#include "session/SharedRoutines.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lirva::errors {

// Assigned by the window's user while the window is in use. The destructor clears it only if it
// still points at the window being destroyed.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The lines are appended one by one with addSql. Rows come by date, then by kind, which the
// report's date group relies on. The grid shows DESCRICAO, at most 250 characters of
// descricao_erro, while the report prints DESCRICAO_ERRO whole.
const char* const StatementInconsistencia[] = {
    "select i.*,",
    "       substr(i.descricao_erro, 1, 250) descricao",
    "  from lirva_fis.inconsistencia_contabilizacao i",
    "order by i.data,",
    "         i.especie",
};

// Width of the printed area: A4 less 6.35 mm on each side.
constexpr double LarguraPagina = 202.142;

QColor corFoco()
{
    return QColor(10, 36, 106);
}

// The focused row in the suite's colours (white on dark blue), the others
// black on the grid's background, whatever the style would draw for a
// selection.
class DesenhoCelula : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints every cell of the current row in corFoco, not only the current cell. The selection
    // and focus states are removed before the style draws, so the style never adds its own
    // highlight on top.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opcao(option);
        initStyleOption(&opcao, index);
        const auto* grade = qobject_cast<const QTableView*>(opcao.widget);
        // With no current index, or a view that is not a QTableView, every row is drawn unfocused.
        const bool focado =
            grade && grade->currentIndex().isValid() && grade->currentIndex().row() == index.row();
        const QColor fundo = focado ? corFoco() : opcao.palette.color(QPalette::Base);
        const QColor texto = focado ? QColor(Qt::white) : QColor(Qt::black);
        // The fill comes first so the row is coloured even where the style draws no background.
        painter->fillRect(opcao.rect, fundo);
        opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao.backgroundBrush = fundo;
        opcao.palette.setColor(QPalette::Text, texto);
        opcao.palette.setColor(QPalette::WindowText, texto);
        const QWidget* vista = opcao.widget;
        QStyle* estilo = vista ? vista->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &opcao, painter, vista);
    }
};

} // namespace

// The footer bar under the grid keeps a pointer to that grid and reads it on every paint.
RodapeGrade::RodapeGrade(QTableView* grade, QWidget* parent) : QWidget(parent), m_grade(grade)
{
    setObjectName(QStringLiteral("cxGrid1Rodape"));
    // One line of text plus 8 px: 2 px above and below the cell frame, with room left inside it.
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView* cabecalho = grade->horizontalHeader();
    // A column resize, a change in header layout or a horizontal scroll can each move the first
    // column, so each triggers a repaint.
    connect(cabecalho, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(cabecalho, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void RodapeGrade::setTexto(const QString& texto)
{
    m_texto = texto;
    update();
}

// Draws one framed cell, holding m_texto, aligned under the grid's first column; the rest of the
// bar is plain button colour.
void RodapeGrade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QHeaderView* cabecalho = m_grade->horizontalHeader();
    // The footer is the grid's sibling: the column's place goes through the screen.
    const int x = mapFromGlobal(m_grade->viewport()->mapToGlobal(QPoint(0, 0))).x() +
                  cabecalho->sectionViewportPosition(0);
    // The cell follows scrolling because sectionViewportPosition goes negative as the grid scrolls
    // right. For example, a viewport 2 px right of the footer, scrolled 30 px, gives x = −28.
    const QRect celula(x, 2, cabecalho->sectionSize(0), height() - 4);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(celula.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(celula.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, m_texto);
}

// --- the grid's model --------------------------------------------------------

const std::vector<InconsistenciaModel::Coluna>& InconsistenciaModel::colunas()
{
    // This order is the grid's column order: data, headerData and reabreConsulta index into it by
    // column number. A width of 0 marks a column with no fixed width; reabreConsulta skips it and
    // the stretched last section fills it.
    static const std::vector<Coluna> lista = {
        {"cxGrid1DBTableView1CODIGO_EMPRESA", "CODIGO_EMPRESA", 76},
        {"cxGrid1DBTableView1DATA", "DATA", 74},
        {"cxGrid1DBTableView1CHAVE", "CHAVE", 69},
        {"cxGrid1DBTableView1ESPECIE", "ESPECIE", 126},
        {"cxGrid1DBTableView1DOCUMENTO", "DOCUMENTO", 146},
        {"cxGrid1DBTableView1DESCRICAO", "DESCRICAO", 0},
    };
    return lista;
}

InconsistenciaModel::InconsistenciaModel(db::Query& query, QObject* parent)
    : QueryTableModel(query, parent)
{
    // Field names follow the order of colunas, so model column i reads the field
    // colunas()[i].campo.
    std::vector<std::string> campos;
    for (const Coluna& c : colunas())
        campos.emplace_back(c.campo);
    setFieldNames(std::move(campos));
}

QVariant InconsistenciaModel::data(const QModelIndex& index, int role) const
{
    // An index with no value gives an empty QVariant for every role.
    const db::Variant* valor = valueAt(index);
    if (!valor)
        return {};
    const std::string campo = colunas()[std::size_t(index.column())].campo;
    // A date column reads as a date, whatever kind the server gave it.
    if (role == Qt::DisplayRole && campo == "DATA" && !valor->isEmptyOrNull() && !valor->isText())
        return QString::fromStdString(db::formatShortDateTime(valor->toDouble()));
    // A description longer than its column reads whole in its tip.
    if (role == Qt::ToolTipRole && campo == "DESCRICAO")
        return QString::fromStdString(db::variantText(*valor));
    return QueryTableModel::data(index, role);
}

QVariant InconsistenciaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers within the column count have data; rows get no header text.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Captions follow the order of colunas; the default case covers the sixth column, DESCRICAO.
    switch (section) {
    case 0:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Empresa");
    case 1:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Data");
    case 2:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Chave");
    case 3:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Espécie");
    case 4:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Documento");
    default:
        return TF_ProcessarContabilizacaoInconsistencia::tr("Descrição");
    }
}

// --- the window ----------------------------------------------------------------

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia("Data_Base"),
      Q_Relatorio(Q_Inconsistencia, "Q_Relatorio")
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    DS_Inconsistencia = new InconsistenciaModel(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    // Only the statement text is set here; the query runs further down.
    for (const char* linha : StatementInconsistencia)
        Q_Inconsistencia.addSql(linha);

    // A separator, then the print and preview buttons, are appended to the base window's tool bar.
    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Imprime = framework::botaoDaBarra(ToolBar1, "B_Imprime");
    B_Visualiza = framework::botaoDaBarra(ToolBar1, "B_Visualiza");
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                       [this] { B_ImprimeClick(B_Imprime); });
    ui::connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                       [this] { B_VisualizaClick(B_Visualiza); });

    cxGrid1 = new QTableView(Panel_Cliente);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(DS_Inconsistencia);
    ui::makeRowPickingGrid(cxGrid1);
    cxGrid1->setItemDelegate(new DesenhoCelula(cxGrid1));
    cxGrid1->setWordWrap(false);
    // The footer is placed below the grid in the same layout, not inside the grid, so RodapeGrade
    // maps positions through the screen.
    cxGrid1Rodape = new RodapeGrade(cxGrid1, Panel_Cliente);
    auto* layout = new QVBoxLayout(Panel_Cliente);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid1Rodape);
    // The current row repaints in its colours as it moves.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, cxGrid1->viewport(),
            [this] { cxGrid1->viewport()->update(); });

    // The report and the texts are set up before the query opens, so retranslateUi finds every
    // widget. At that point the query is inactive and the count reads 0.
    montaRelatorio();
    retranslateUi();

    // The statement runs as the window is created; a failure stops the creation.
    Q_Inconsistencia.open();
    DS_Inconsistencia->reset();
    // After open, reabreConsulta closes and reopens the query, so the statement runs twice. It
    // also sets the column widths, the current row and the count.
    reabreConsulta();
    // FormCreate runs here through ui::guard; its m_criado flag makes any later call return at
    // once.
    ui::guard([this] { FormCreate(this); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Only a global that points at this window is cleared, so a different window assigned since is
    // left alone.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    cxGrid1->setAccessibleName(tr("Inconsistências"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    // Tells the grid to re-read every header text in the new language.
    DS_Inconsistencia->headerDataChanged(Qt::Horizontal, 0, DS_Inconsistencia->columnCount() - 1);
    // The count is 0 while the query is closed, as on the constructor's first call.
    const int linhas = Q_Inconsistencia.active() ? Q_Inconsistencia.recordCount() : 0;
    // "Total:,0": the count with thousands separators.
    QString numero = QString::number(linhas);
    // Inserts a separator every three digits from the right. For 1234567, which has 7 digits, i
    // takes the values 4 and then 1, giving 1.234.567 when '.' is the separator. Three digits or
    // fewer get none.
    for (int i = numero.size() - 3; i > 0; i -= 3)
        numero.insert(i, QChar::fromLatin1(db::formatSettings().thousandSeparator));
    cxGrid1Rodape->setTexto(tr("Total:") + numero);
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent* event)
{
    // The base class handles the event first, then this window's texts are updated.
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_ProcessarContabilizacaoInconsistencia::reabreConsulta()
{
    // The model is reset after closing and again after opening, so the grid never reads rows of a
    // closed query.
    Q_Inconsistencia.close();
    DS_Inconsistencia->reset();
    Q_Inconsistencia.open();
    DS_Inconsistencia->reset();
    QHeaderView* cabecalho = cxGrid1->horizontalHeader();
    const auto& colunas = InconsistenciaModel::colunas();
    // The widths of the layout, or what the desktop's font needs to show a
    // date or a kind whole.
    for (std::size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].largura > 0)
            cabecalho->resizeSection(
                int(i),
                std::max(colunas[i].largura,
                         static_cast<QAbstractItemView*>(cxGrid1)->sizeHintForColumn(int(i))));
    cabecalho->setStretchLastSection(true);
    // When there are rows, the first becomes current, and DesenhoCelula paints it in corFoco.
    if (Q_Inconsistencia.recordCount() > 0)
        cxGrid1->setCurrentIndex(DS_Inconsistencia->index(0, 0));
    // Refreshes the footer with the count of the rows just read.
    retranslateUi();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    // The base window runs its create step on the first show; here it has
    // run with the window's creation already.
    if (m_criado)
        return;
    // The flag is set before the base step runs, so a repeated call made from inside that step
    // also returns at once.
    m_criado = true;
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil =
        QString::fromStdString(session::NomeEmpresa(session::EmpresaAtual().toDouble()));
    // floor drops the fraction of the day from the server's date-time before formatting. Both ends
    // of the period are therefore the same server day, as in "D a D".
    const auto data = [] {
        return QString::fromStdString(
            db::formatShortDateTime(std::floor(session::DataHoraServidor())));
    };
    sPeriodoContabil = data();
    sPeriodoContabil += tr(" a ") + data();
    sUsuario = QString::fromStdString(session::UsuarioBanco());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*)
{
    // The header's two value labels receive the texts captured in FormCreate, replacing the "-"
    // placeholders.
    pplbEmpresa->setText(sEmpresaContabil);
    pplbPeriodo->setText(sPeriodoContabil);

    // The rest of the document information of a PDF of the list (its title
    // and language are set with the layout), in the words of its pages.
    report::DocumentInfo& info = Relatorio.documentInfo();
    // Looks up a page-header caption by name; a missing item, or one that is not a label, gives an
    // empty text.
    const auto legenda = [this](const char* nome) {
        const auto* rotulo = dynamic_cast<const report::Label*>(
            Relatorio.pageHeader().findItem(QString::fromLatin1(nome)));
        return rotulo ? rotulo->text() : QString();
    };
    info.author = sUsuario;
    // The subject reads caption, company, caption, period, separated by single spaces, as in
    // "Empresa: X Período: D a D".
    info.subject = legenda("pplblEmpresa") + u' ' + sEmpresaContabil + u' ' +
                   legenda("pplblPeriodo") + u' ' + sPeriodoContabil;
    // The keywords are the title and the company, joined by "; ".
    info.keywords = QStringList{info.title, sEmpresaContabil}.join(QStringLiteral("; "));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    // The output device is chosen per action: Printer here, Screen for the preview.
    Relatorio.setDeviceType(QStringLiteral("Printer"));
    Relatorio.setDialogParent(this);
    Relatorio.print();
}

void TF_ProcessarContabilizacaoInconsistencia::B_VisualizaClick(QObject*)
{
    Relatorio.setDeviceType(QStringLiteral("Screen"));
    ui::DeferredPtr<framework::TF_Preview> janela(new framework::TF_Preview(this));
    // Shows the report on screen in a preview window parented to this one.
    janela->Execute(&Relatorio);
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    using namespace report;
    Relatorio.setObjectName(QStringLiteral("Relatorio"));
    PageSettings pagina;
    pagina.paper = PaperSize::A4;
    pagina.orientation = Orientation::Portrait;
    pagina.marginLeft = pagina.marginTop = pagina.marginRight = 6.35;
    pagina.marginBottom = 19.05;
    Relatorio.setPageSettings(pagina);
    Relatorio.setUnit(Unit::Millimetre);
    Relatorio.setDocumentName(tr("Relação Inconsistências Contabilização"));
    // Printing to a file offers PDF first.
    Relatorio.setTextFileName(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Inconsistencias.pdf")));
    // Rows reach the report through Q_Relatorio, not through the grid's model.
    Relatorio.setPipeline(&Q_Relatorio);
    // The pages keep the language in force now; so does the PDF's /Lang
    // (the code of that language comes with its texts).
    Relatorio.documentInfo().title = tr("Relação Inconsistências Contabilização");
    Relatorio.documentInfo().language =
        tr("pt-BR", "the language of this window's texts, as a BCP 47 code");
    // Runs RelatorioBeforePrint each time the report is produced, so the header and PDF
    // information take the current values.
    Relatorio.beforePrint = [this](Report&) { RelatorioBeforePrint(&Relatorio); };

    auto rotulo = [](Band& banda, const QString& nome, const QString& texto, double x, double y,
                     double w, double pt, bool negrito, bool italico,
                     Qt::Alignment alinhamento = Qt::AlignLeft) -> Label& {
        Label& l = banda.add<Label>(nome, texto);
        // The height is the font size in millimetres with 25% line spacing, at 0.3528 mm per
        // point: 9 pt gives 3.969 mm and 14 pt gives 6.174 mm.
        l.setGeometryMm(x, y, w, pt * 0.3528 * 1.25);
        l.setFont(reportFont(pt, negrito, italico));
        l.setAlignment(alinhamento);
        return l;
    };
    auto regua = [](Band& banda, const QString& nome, double y) {
        Rule& r = banda.add<Rule>(nome, Rule::Orientation::Horizontal);
        // Rules span the printed width and are 0.3 mm thick.
        r.setGeometryMm(0, y, LarguraPagina, 0.3);
    };

    // The PDF's outline: the list, and under it each day of postings (the
    // rows come in date order). The bands have no height: the pages look
    // as they did without them.
    Band& titulo = Relatorio.title();
    titulo.setName(QStringLiteral("ppTitleBand1"));
    titulo.setHeightMm(0);
    titulo.setOutlineTitle(tr("Relação Inconsistências Contabilização"));
    // Breaks on each new DATA value. The header band has no height and serves only to name the
    // outline entry.
    Group& porData = Relatorio.addGroup(QStringLiteral("ppGroupData"));
    porData.setBreakField("DATA");
    porData.setReprintHeaderOnNewPage(false);
    porData.header().setName(QStringLiteral("ppGroupHeaderData"));
    porData.header().setHeightMm(0);
    porData.footer().setHeightMm(0);
    porData.header().beforePrint = [this](Band& banda) {
        // Reads DATA from the row that starts the group and makes it a level-1 outline entry under
        // the title.
        const db::Variant data = Q_Relatorio.value(Q_Relatorio.fieldIndex("DATA"));
        banda.setOutlineTitle(
            formatValue(data, QStringLiteral("dd/mm/yyyy"), FormatLocale::current()), 1);
    };

    Band& cabecalho = Relatorio.pageHeader();
    cabecalho.setName(QStringLiteral("ppHeaderBand1"));
    cabecalho.setHeightMm(38.1);
    rotulo(cabecalho, QStringLiteral("ppTitulo"), tr("Relação Inconsistências Contabilização"),
           99.748, 2, 97.102, 14, true, false, Qt::AlignRight);
    regua(cabecalho, QStringLiteral("ppLine1"), 10.3);
    rotulo(cabecalho, QStringLiteral("pplblEmpresa"), tr("Empresa:"), 0, 14, 15, 9, false, true);
    pplbEmpresa = &rotulo(cabecalho, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.61, 14,
                          113.242, 9, false, true);
    rotulo(cabecalho, QStringLiteral("pplblPeriodo"), tr("Período:"), 0, 19.5, 15, 9, false, true);
    pplbPeriodo = &rotulo(cabecalho, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.61,
                          19.5, 67.733, 9, false, true);
    // The column captions sit at 32.6 mm, between the rules at 31.2 and 37.3.
    regua(cabecalho, QStringLiteral("ppLine2"), 31.2);
    regua(cabecalho, QStringLiteral("ppLine3"), 37.3);

    struct Coluna
    {
        const char* nome;
        QString titulo;
        const char* campo;
        double esquerda;
        double largura;
        Qt::Alignment alinhamento;
    };
    // One entry per printed column: its caption goes into the page header and its field into the
    // detail band, at the same left position and width.
    const Coluna colunas[] = {
        {"ppDBTextEmpresa", tr("Empresa"), "CODIGO_EMPRESA", 0.529, 11.113, Qt::AlignRight},
        {"ppDBTextData", tr("Data"), "DATA", 13.229, 16.933, Qt::AlignLeft},
        // The key ends 3 mm before the species: right- and left-aligned
        // texts would otherwise run into each other.
        {"ppDBTextChave", tr("Chave"), "CHAVE", 30.956, 15.263, Qt::AlignRight},
        {"ppDBTextEspecie", tr("Espécie"), "ESPECIE", 49.213, 35.983, Qt::AlignLeft},
        {"ppDBTextDocumento", tr("Documento"), "DOCUMENTO", 86.519, 20.638, Qt::AlignLeft},
        {"ppDBMemoDescricao", tr("Descrição"), "DESCRICAO_ERRO", 107.95, 85.461, Qt::AlignLeft},
    };
    Band& detalhe = Relatorio.detail();
    detalhe.setName(QStringLiteral("ppDetailBand1"));
    detalhe.setHeightMm(3.704);
    for (const Coluna& c : colunas) {
        rotulo(cabecalho, QStringLiteral("ppLbl") + QString::fromLatin1(c.campo), c.titulo,
               c.esquerda, 32.6, c.largura, 8, false, false, c.alinhamento);
        // The description is a stretching Memo, so a long text grows the row beyond the 3.704 mm
        // band while the other fields stay on one line.
        if (std::string(c.campo) == "DESCRICAO_ERRO") {
            Memo& memo = detalhe.add<Memo>(QString::fromLatin1(c.nome));
            memo.setField(c.campo);
            memo.setStretch(true);
            memo.setGeometryMm(c.esquerda, 0.2, c.largura, 3.3);
            memo.setFont(reportFont(8));
            continue;
        }
        DataText& campo = detalhe.add<DataText>(QString::fromLatin1(c.nome), c.campo);
        campo.setGeometryMm(c.esquerda, 0.2, c.largura, 3.3);
        campo.setFont(reportFont(8));
        campo.setAlignment(c.alinhamento);
        // Only the date field gets a display format.
        if (std::string(c.campo) == "DATA")
            campo.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }

    Band& rodape = Relatorio.pageFooter();
    rodape.setName(QStringLiteral("ppFooterBand1"));
    rodape.setHeightMm(5.027);
    regua(rodape, QStringLiteral("ppLine4"), 0.3);
    rotulo(rodape, QStringLiteral("ppLblSistema"), QStringLiteral("LIRVA Sistemas de Gestão"), 0,
           1.2, 80, 9, false, false);
    rotulo(rodape, QStringLiteral("ppLblEmissao"), tr("Emissão:"), 138.377, 1.2, 15, 9, false,
           false);
    // The print date follows the Emissão caption, which ends at 138.377 + 15 = 153.377 mm.
    SystemVariable& emissao =
        rodape.add<SystemVariable>(QStringLiteral("ppEmissao"), SystemVariable::Kind::PrintDate);
    emissao.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    emissao.setGeometryMm(153.5, 1.2, 22, 3.97);
    emissao.setFont(reportFont(9));
    rotulo(rodape, QStringLiteral("ppLblPagina"), tr("Pag.:"), 178.859, 1.2, 9, 9, false, false);
    SystemVariable& numero =
        rodape.add<SystemVariable>(QStringLiteral("ppPagina"), SystemVariable::Kind::PageNumber);
    // Right-aligned in the 202.142 − 188 = 14.142 mm left for it, so the number ends at the
    // printed width.
    numero.setGeometryMm(188, 1.2, LarguraPagina - 188, 3.97);
    numero.setFont(reportFont(9));
    numero.setAlignment(Qt::AlignRight);
}

} // namespace lirva::errors
