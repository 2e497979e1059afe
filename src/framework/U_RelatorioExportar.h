#pragma once
// The export dialog (form F_RelatorioExportar): the user picks "Excel" or
// "PDF" and a file path and presses "Salvar"; the dialog stays open for
// further exports until closed. The exports run through an export service
// (Exportacao) that the dialog holds from its creation to its destruction, so
// each dialog starts with a fresh spreadsheet writer.
//
// "Excel" writes the query's rows (or, when the opener supplies one, its own
// workbook) to the path as typed and replaces an existing file; "PDF" writes
// the report to the path ending in ".pdf" (a ".xlsx" ending picked for the
// other format is replaced) and asks before replacing a file.

#include "framework/C_Consult_Form5.h"
#include "framework/Exportacao.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lirva::db {
class Query;
}
namespace lirva::report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before the dialog is shown.
    lirva::db::Query* Q_Registro = nullptr;
    lirva::report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0; // handed over; not used here
    // Writes the workbook for "Excel" in place of Q_Registro's rows.
    lirva::framework::Exportacao::EscritaPlanilha EscrevePlanilha;

    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;

    // The file name the PDF export writes for a path as typed.
    static QString caminhoPdf(const QString& caminho);

    // Published handlers.
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    std::unique_ptr<lirva::framework::Exportacao> m_exportacao;
};

// The export dialog while one is open.
extern TF_RelatorioExportar* F_RelatorioExportar;

namespace lirva::framework {
// Opens the export dialog modally for a query and a report and releases it
// afterwards (exportar_relatorio of the report window base).
void abreExportacao(lirva::db::Query* Q_Registro, lirva::report::Report* ppRelatorio,
                    int NumeroTotalColunas, Exportacao::EscritaPlanilha planilha);
} // namespace lirva::framework
