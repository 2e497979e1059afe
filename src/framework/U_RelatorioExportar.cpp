/*
 * The export dialog: the user picks Excel or PDF and a file path, and Save writes the report's
 * data there through an Exportacao object. abreExportacao makes the dialog, hands it its data
 * sources (query, report, column count, workbook writer), publishes it through F_RelatorioExportar
 * while it runs, and shows it modally. Saving checks the path, creates the exporter if FormCreate
 * has not, and picks a writer by format. FormCreate makes the exporter and FormDestroy drops it;
 * the destructor calls FormDestroy itself.
 */
#include "framework/U_RelatorioExportar.h"

#include "platform/ui/DeferredRelease.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <stdexcept>

// The dialog that abreExportacao is running, null outside it; abreExportacao sets it and clears it
// on every exit.
TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    resize(489, 168 + 37);
    // The base form's detail, print and chart actions have no use in an export.
    acaoDe(b_detalhe)->setVisible(false);
    acaoDe(b_imprime)->setVisible(false);
    acaoDe(b_grafico)->setVisible(false);

    auto* grade = new QGridLayout(Panel_Cliente);
    grade->setContentsMargins(12, 16, 12, 12);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(10);

    Label1 = new QLabel(Panel_Cliente);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(Panel_Cliente);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setFixedWidth(219);
    // Index 0 is Excel and 1 is PDF; b_arquivoClick and B_LocalizaClick test these indices, so the
    // order must stay.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(Panel_Cliente);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(Panel_Cliente);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    Label11->setBuddy(caminho);
    b_arquivo = new QToolButton(Panel_Cliente);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFixedSize(20, 22);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    grade->addWidget(Label1, 0, 0);
    grade->addWidget(cxComboFormaExportar, 0, 1, 1, 2, Qt::AlignLeft);
    grade->addWidget(Label11, 1, 0);
    auto* linhaCaminho = new QHBoxLayout;
    linhaCaminho->setSpacing(2);
    linhaCaminho->addWidget(caminho);
    linhaCaminho->addWidget(b_arquivo);
    linhaCaminho->addStretch(1);
    grade->addLayout(linhaCaminho, 1, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(2, 1);
    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, b_arquivo);

    lirva::ui::connectGuarded(b_arquivo, &QToolButton::clicked, this,
                              [this] { b_arquivoClick(b_arquivo); });
    // The texts are set here once and again on each LanguageChange, through changeEvent.
    retranslateUi();
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // The base's destructor can no longer reach this class's step.
    lirva::ui::guard([this] { FormDestroy(this); });
}

void TF_RelatorioExportar::retranslateUi()
{
    setWindowTitle(tr("Exportar"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    B_Localiza->setText(tr("Sal&var"));
    B_Localiza->setToolTip(tr("Salvar"));
    Label1->setText(tr("Formato"));
    Label11->setText(tr("Caminho"));
    b_arquivo->setToolTip(tr("Escolher o arquivo"));
    b_arquivo->setAccessibleName(tr("Escolher o arquivo"));
}

void TF_RelatorioExportar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Consult_Form5::changeEvent(event);
}

void TF_RelatorioExportar::FormCreate(QObject* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    // FormCreate can run more than once, since B_LocalizaClick calls it when no exporter exists
    // yet; an existing exporter is kept.
    if (!m_exportacao)
        m_exportacao = std::make_unique<lirva::framework::Exportacao>(this);
}

void TF_RelatorioExportar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Each showing starts on Excel, whatever was chosen before.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    // The exporter is released after the base form's own step.
    m_exportacao.reset();
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    // The file types follow the chosen format.
    const bool pdf = cxComboFormaExportar->currentIndex() == 1;
    QFileDialog SaveDialog1(this);
    SaveDialog1.setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1.setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1.setFileMode(QFileDialog::AnyFile);
    // The replacement question belongs to the export itself.
    SaveDialog1.setOption(QFileDialog::DontConfirmOverwrite);
    // Both the suffix and the filters follow the format read above, so a name typed without an
    // extension gets .pdf or .xlsx.
    SaveDialog1.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    SaveDialog1.setNameFilters(
        {pdf ? tr("Documento PDF (*.pdf)") : tr("Pasta de trabalho (*.xlsx)"),
         tr("Todos os arquivos (*)")});
    // The dialog opens on the path already typed, if there is one.
    if (!caminho->text().isEmpty())
        SaveDialog1.selectFile(caminho->text());
    // A cancelled dialog leaves the path as it was.
    if (SaveDialog1.exec() == QDialog::Accepted && !SaveDialog1.selectedFiles().isEmpty())
        caminho->setText(SaveDialog1.selectedFiles().constFirst());
}

// Gives the path a .pdf ending: "rel.PDF" is kept, "rel.xlsx" drops its five characters and
// becomes "rel.pdf", "rel" becomes "rel.pdf" and "rel.csv" becomes "rel.csv.pdf".
QString TF_RelatorioExportar::caminhoPdf(const QString& caminho)
{
    if (caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return caminho;
    if (caminho.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return caminho.left(caminho.size() - 5) + QLatin1String(".pdf");
    return caminho + QLatin1String(".pdf");
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const QString arquivo = caminho->text();
    // With no path nothing is exported: the user is told, and the focus returns to the path field.
    if (arquivo.isEmpty()) {
        lirva::ui::messageDlg(
            tr("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            lirva::ui::MsgType::Information, lirva::ui::MsgButton::OK, this);
        caminho->setFocus();
        return;
    }
    if (!m_exportacao)
        FormCreate(this);
    // For Excel the workbook callback comes first, then the query; with neither, the writer given
    // always throws, so the export fails.
    if (cxComboFormaExportar->currentIndex() == 0) {
        if (EscrevePlanilha)
            m_exportacao->exportar_planilha(EscrevePlanilha, arquivo);
        else if (Q_Registro)
            m_exportacao->exportar_excel2(*Q_Registro, arquivo);
        else
            m_exportacao->exportar_planilha(
                [](const QString&) { throw std::runtime_error("No data to export"); }, arquivo);
        return;
    }
    // PDF needs a report and throws without one, whatever the query holds.
    if (!ppRelatorio)
        throw std::runtime_error("No report to export");
    // The PDF is written under the adjusted name, not the one typed.
    m_exportacao->exportar_pdf(*ppRelatorio, caminhoPdf(arquivo));
}

namespace lirva::framework {

void abreExportacao(lirva::db::Query* Q_Registro, lirva::report::Report* ppRelatorio,
                    int NumeroTotalColunas, Exportacao::EscritaPlanilha planilha)
{
    lirva::ui::DeferredPtr<TF_RelatorioExportar> dialogo(new TF_RelatorioExportar(nullptr));
    F_RelatorioExportar = dialogo.get();
    struct Limpa
    {
        // The destructor runs on every exit from the function, including an exception from exec,
        // so the global never points at a released dialog.
        ~Limpa() { F_RelatorioExportar = nullptr; }
    } limpa;
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->EscrevePlanilha = std::move(planilha);
    // Runs modally; the fields set above are read only when the user saves.
    dialogo->exec();
}

} // namespace lirva::framework
