/*
 * A dialog that lists the rows behind one figure. The constructor runs the figure's detail
 * statement into Q_Detalhe through DetalheFigura::abre and only then builds DetalheModelo on it,
 * since the model reads the record count, the fields and the total once, when it is built. The
 * model never copies values: it reads them from the query through m_ordem, a list of source row
 * numbers that sorting rearranges, and it adds one synthetic total row after them. Both exports
 * hand Q_Detalhe to a hidden print window that lives only for the one call.
 */
#include "reports/U_DetalheFigura.h"

#include "framework/C_Print_Form5.h"
#include "lookup/TextosPesquisa.h"
#include "platform/db/FormatSettings.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/Guard.h"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace lirva::reports {

namespace {

// Patterns for report::formatNumber: two decimal places for money, three for quantities and
// weights.
const QString Moeda = QStringLiteral("##,#0.00");
const QString Peso = QStringLiteral("##,#0.000");

// Money columns print as the statement prints money.
bool colunaMonetaria(const std::string& nome)
{
    // rfind with a start of 0 is a prefix test, so "VALOR_X" matches and "X_VALOR" does not.
    return nome == "VALOR" || nome == "CREDITO" || nome == "DEBITO" || nome == "TOTAL_ITEM" ||
           nome.rfind("VALOR_", 0) == 0 || nome == "CUSTO_MEDIO";
}

// The column list of the CSV export: every column, titled for a person.
QString colunasCsv(const db::Query& q)
{
    // One {campo, descricao} object per field, in field order, written as compact JSON; the CSV
    // export takes it as its list of columns and their titles.
    QJsonArray lista;
    for (const db::Field& f : q.fields()) {
        const QString nome = QString::fromStdString(f.fieldName());
        lista.append(QJsonObject{{QStringLiteral("campo"), nome},
                                 {QStringLiteral("descricao"), lookup::tituloDaColuna(nome)}});
    }
    return QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact));
}

// The print window base holds the exports; a hidden one serves this window.
std::unique_ptr<TF_Print_Form5> exportador(QWidget* dono)
{
    // WA_DontShowOnScreen keeps the window off screen. The caller's temporary unique_ptr deletes
    // it as soon as the export call returns.
    auto janela = std::make_unique<TF_Print_Form5>(dono);
    janela->setAttribute(Qt::WA_DontShowOnScreen);
    return janela;
}

} // namespace

// The rows of the detail and, last, the total. Sorting reorders the rows
// only; the total stays at the bottom.
class DetalheModelo : public QAbstractTableModel
{
public:
    // m_ordem starts as the identity: for 3 records it is {0,1,2}, which is the statement's order.
    // m_colunaValor stays -1 when no field is named ColunaValor.
    DetalheModelo(db::Query& q, QObject* parent) : QAbstractTableModel(parent), m_q(q)
    {
        m_ordem.resize(std::size_t(q.recordCount()));
        std::iota(m_ordem.begin(), m_ordem.end(), 0);
        for (const db::Field& f : q.fields())
            if (f.fieldName() == DetalheFigura::ColunaValor)
                m_colunaValor = f.index();
        m_total = DetalheFigura::total(q);
    }

    double total() const { return m_total; }
    int colunaValor() const { return m_colunaValor; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // One row more than there are records: with 3 records the view has 4 rows, and row 3 is
        // the total.
        return parent.isValid() ? 0 : int(m_ordem.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_q.fieldCount();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // The total row is the one just past the last source row, so it can never be reached
        // through m_ordem.
        const bool linhaTotal = index.row() == int(m_ordem.size());
        const std::string& nome = m_q.fields()[std::size_t(index.column())].fieldName();
        if (role == Qt::FontRole && linhaTotal) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole) {
            // On the total row only the value column is right-aligned. On the other rows the
            // alignment follows the value's type, so a number is right-aligned in any column.
            const bool numero = linhaTotal ? index.column() == m_colunaValor
                                           : valor(index).isIntegral() || valor(index).isFloating();
            return QVariant::fromValue((numero ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole)
            return {};
        if (linhaTotal) {
            // The total row shows only the value column; every other cell of that row is blank.
            if (index.column() == m_colunaValor)
                return report::formatNumber(m_total, Moeda, report::FormatLocale::current());
            return {};
        }
        const db::Variant& v = valor(index);
        // A text value in a money column skips this branch and falls through to formatValue.
        if (colunaMonetaria(nome) && (v.isFloating() || v.isIntegral()))
            return report::formatNumber(v.toDouble(), Moeda, report::FormatLocale::current());
        // Quantities and weights spread over titles carry long fractions:
        // three places, as the statement prints weights.
        if ((nome == "QUANTIDADE" || nome == "PESO") && v.isFloating())
            return report::formatNumber(v.toDouble(), Peso, report::FormatLocale::current());
        // An empty pattern leaves the value's format to formatValue.
        return report::formatValue(v, QString(), report::FormatLocale::current());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal && section < m_q.fieldCount())
            return lookup::tituloDaColuna(
                QString::fromStdString(m_q.fields()[std::size_t(section)].fieldName()));
        // Row numbers count view positions, not source rows, so they still read 1..n after a sort;
        // the last row is titled TOTAL.
        if (orientation == Qt::Vertical)
            return section < int(m_ordem.size()) ? QVariant(section + 1)
                                                 : QVariant(DetalheFigura::tr("TOTAL"));
        return {};
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // A column of -1, meaning no column, or any column out of range leaves the order as it is.
        if (column < 0 || column >= m_q.fieldCount())
            return;
        emit layoutAboutToBeChanged();
        // Two empty values compare as equal. A number paired with a text falls to the text
        // comparison.
        auto menor = [&](int a, int b) {
            const db::Variant& va = m_q.valueAt(a, column);
            const db::Variant& vb = m_q.valueAt(b, column);
            // Empty values first, then numbers by value, texts by text.
            if (va.isEmptyOrNull() || vb.isEmptyOrNull())
                return va.isEmptyOrNull() && !vb.isEmptyOrNull();
            if ((va.isFloating() || va.isIntegral()) && (vb.isFloating() || vb.isIntegral()))
                return va.toDouble() < vb.toDouble();
            return QString::fromStdString(db::variantText(va))
                       .localeAwareCompare(QString::fromStdString(db::variantText(vb))) < 0;
        };
        // The stable sort keeps the statement's order among equal values. Descending swaps the
        // arguments, which puts empty values last. The total row is not in m_ordem, so it stays
        // last.
        std::stable_sort(m_ordem.begin(), m_ordem.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? menor(a, b) : menor(b, a);
        });
        emit layoutChanged();
    }

private:
    // Maps a view row to a source row through m_ordem. The caller must rule out the total row
    // first, since its row is past the end of m_ordem.
    const db::Variant& valor(const QModelIndex& index) const
    {
        return m_q.valueAt(m_ordem[std::size_t(index.row())], index.column());
    }

    db::Query& m_q;
    std::vector<int> m_ordem;
    int m_colunaValor = -1;
    double m_total = 0.0;
};

// Any failure of the detail statement propagates out of the constructor, before a single widget
// exists.
TF_DetalheFigura::TF_DetalheFigura(const ChaveDetalhe& chave, const ExecucaoDetalhe& execucao,
                                   QWidget* parent)
    : QDialog(parent), Q_Detalhe("Data_Base"), m_chave(chave)
{
    setObjectName(QStringLiteral("F_DetalheFigura"));
    DetalheFigura::abre(Q_Detalhe, chave, execucao);

    const QString titulo = DetalheFigura::titulo(chave);
    setWindowTitle(titulo);
    setAccessibleName(titulo);
    resize(900, 480);

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto botao = [this, barra](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setAccessibleName(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(b);
        return b;
    };
    B_Sair = botao("B_Sair", tr("&Sair"), tr("Voltar à visualização"));
    B_Xlsx = botao("B_Xlsx", tr("&Excel"), tr("Exportar as linhas para uma planilha (XLSX)"));
    B_Csv = botao("B_Csv", tr("&CSV"), tr("Exportar as linhas para um arquivo CSV"));
    barra->addStretch(1);
    layout->addLayout(barra);

    L_Titulo = new QLabel(titulo, this);
    L_Titulo->setObjectName(QStringLiteral("L_Titulo"));
    QFont negrito = L_Titulo->font();
    negrito.setBold(true);
    L_Titulo->setFont(negrito);
    layout->addWidget(L_Titulo);

    // Built after abre, because the model reads the open query's record count and fields.
    m_modelo = new DetalheModelo(Q_Detalhe, this);
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setAccessibleName(tr("Linhas que compõem a figura"));
    Grade->setModel(m_modelo);
    Grade->setSortingEnabled(true);
    // The rows as the statement lists them until a header is clicked.
    Grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is one line of the font plus 6 px of padding.
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 6);
    Grade->resizeColumnsToContents();
    // The amount that adds up to the figure comes first, where the eye
    // starts; the other columns keep the statement's order.
    if (m_modelo->colunaValor() >= 0) {
        const int coluna = m_modelo->colunaValor();
        // The sizing samples rows; the total, in bold and largest, must fit.
        QFont fonte = Grade->font();
        fonte.setBold(true);
        // The width of the total's text in bold, plus 16 px of padding. The column keeps its
        // sampled width when that is already wider.
        const int larguraTotal =
            QFontMetrics(fonte).horizontalAdvance(
                m_modelo->data(m_modelo->index(m_modelo->rowCount() - 1, coluna), Qt::DisplayRole)
                    .toString()) +
            16;
        Grade->setColumnWidth(coluna, std::max(Grade->columnWidth(coluna), larguraTotal));
        // moveSection changes only the visual position. The model's column index, the sorting and
        // the exports keep the statement's order.
        Grade->horizontalHeader()->moveSection(coluna, 0);
    }
    layout->addWidget(Grade, 1);
    L_Titulo->setBuddy(Grade);

    // Closes the dialog with reject(); the other buttons export and leave it open.
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { reject(); });
    ui::connectGuarded(B_Xlsx, &QToolButton::clicked, this, [this] { B_XlsxClick(); });
    ui::connectGuarded(B_Csv, &QToolButton::clicked, this, [this] { B_CsvClick(); });
    Grade->setFocus();
}

TF_DetalheFigura::~TF_DetalheFigura() = default;

double TF_DetalheFigura::total() const
{
    // The total that the model computed once, at construction.
    return m_modelo->total();
}

void TF_DetalheFigura::exportaXlsx(const QString& caminho)
{
    exportador(this)->exportar_excel2(Q_Detalhe, caminho);
}

void TF_DetalheFigura::gravaCsv(db::Query& linhas, const QString& caminho, QWidget* dono)
{
    // Rewinds the query's cursor before the export. gravaCsv is static so that the batch path can
    // export a query without a dialog; dono only parents the hidden exporter.
    linhas.first();
    exportador(dono)->exportar_csv_filtro_fields(linhas, caminho, colunasCsv(linhas));
}

void TF_DetalheFigura::exportaCsv(const QString& caminho)
{
    gravaCsv(Q_Detalhe, caminho, this);
}

void TF_DetalheFigura::B_XlsxClick()
{
    const QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar as linhas"), QString(),
                                                         tr("Planilha (*.xlsx)"));
    // An empty path means the user cancelled the file dialog; nothing is exported.
    if (!caminho.isEmpty())
        exportaXlsx(caminho);
}

void TF_DetalheFigura::B_CsvClick()
{
    const QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar as linhas"), QString(),
                                                         tr("Arquivo CSV (*.csv)"));
    if (!caminho.isEmpty())
        exportaCsv(caminho);
}

} // namespace lirva::reports
