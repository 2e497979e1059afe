#pragma once
// The run of the income statement window: its statements after the company
// statement, the report with its layout, and the handlers of the preview,
// print and company buttons. The window creates one in its constructor and
// its B_VisualizaClick and b_filialClick hand over to it.
//
// Besides the preview and the printer, a run can send the report straight to
// a file, for the host's batch mode: the window's dynamic properties
// "lirvaArquivoPdf" (a PDF file), "lirvaImprimeSemDialogo" (the default
// printer, no print dialog) and "lirvaArquivoJson" (the rows of the six
// statements as JSON) and "lirvaArquivoXlsx" (the statement workbook) say
// where; "lirvaRelatorioGravado" turns true once the report has been written,
// "lirvaPeriodoRecusado" when the period or a company code stopped the run. The preview's
// export writes the same workbook for "Excel". While a run's statements go
// on, "lirvaProgresso" tells which ("Executando consultas… 2 de 4").
//
// The statements of a run to the preview run on the preview's worker thread
// (the window shows at once and can stop them); those of a run to a file or
// the printer run on the caller's thread. Either way the thread that runs
// them owns the connection "Data_Base" until they end: the GUI thread does
// not use it meanwhile, only cancels (db::Database::cancel). A run that
// fails or is cancelled empties the selection lists it filled.

#include "platform/db/Query.h"
#include "reports/DemonstrativoComparativo.h"
#include "reports/DemonstrativoLayout.h"
#include "reports/DemonstrativoPlanilha.h"
#include "reports/DetalheFigura.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace lirva::db {
class Database;
}
namespace lirva::xlsx {
class WorkbookFile;
}

namespace lirva::reports {

class TF_RDemonstrativoResultadoExercicio;

class DemonstrativoExecucao
{
public:
    // Binds the window's preview handler to its print button as well, and
    // the company button to the company lookup.
    explicit DemonstrativoExecucao(TF_RDemonstrativoResultadoExercicio& janela);
    DemonstrativoExecucao(const DemonstrativoExecucao&) = delete;
    DemonstrativoExecucao& operator=(const DemonstrativoExecucao&) = delete;

    // The run (B_VisualizaClick), with the pressed button as Sender.
    void executa(QObject* Sender);
    // The company button (b_filialClick).
    void escolheEmpresa();
    // Writes beside each line of the company memo the name of its company,
    // or why the code names none; nothing while the company statement is
    // not open.
    void nomeiaEmpresas();

    db::Query Q_ParamEmpresa;
    db::Query Qr_Relatorio;
    db::Query Qr_DespesaContabil;
    db::Query Qr_LucroBrutoAtualizado;
    db::Query Qr_LucroLiquido;
    DemonstrativoLayout layout;
    report::Report& ppReport;
    // The same statements for the same period a year earlier, run when the
    // window asks for the comparison (ChkBxCompararAnoAnterior).
    db::Query Qr_RelatorioAnterior;
    db::Query Qr_DespesaContabilAnterior;
    db::Query Qr_LucroBrutoAtualizadoAnterior;
    db::Query Qr_LucroLiquidoAnterior;
    // The comparison of the last run; none when it was not asked for.
    std::optional<Comparativo> comparativo;

    // The message of a run that finds nothing to print, as written and in
    // the active language.
    static constexpr const char* SemDados =
        "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.";
    static QString mensagemSemDados();

    // The rows of the six statements as JSON: for each statement its column
    // names in order and its rows, numbers as numbers, dates as YYYY-MM-DD;
    // with the comparison, under "Comparativo" both periods and each line's
    // figures (null where blank).
    QByteArray linhasJson() const;
    // The statement workbook of the last run.
    void gravaPlanilha(const QString& caminho);
    PlanilhaDemonstrativo planilha();

    // The period, the cost-object choice and the printed figures of the
    // last run, for the rows behind a figure.
    ExecucaoDetalhe execucaoDetalhe();
    // The rows behind the figure of a drill key, in a window over dono
    // (the preview); Esc brings the user back to it.
    void abreDetalhe(const QString& chave, QWidget* dono);

private:
    // The window's choices for a run, read on the GUI thread before the
    // statements run.
    struct Pedido
    {
        db::DateTime inicio = 0, fim = 0;
        bool quebrar = false;
        bool comparar = false;
        Periodo periodo;
    };
    Pedido pedidoDaJanela() const;
    // The chain of statements, four (eight with the comparison), on the
    // thread that owns the connection; progresso(step, steps) as each
    // begins. False when the period has no data.
    bool executaConsultas(const Pedido& pedido, const std::function<void(int, int)>& progresso);
    static int passosDe(const Pedido& pedido) { return pedido.comparar ? 8 : 4; }
    // After the statements, on the GUI thread: the comparison, the layout.
    void concluiExecucao(const Pedido& pedido);
    // After a chain that failed or was cancelled: its selection lists
    // emptied, its statements closed.
    void desfazExecucao();
    // The run to the preview: the window at once, the statements on its worker.
    void abrePrevia(const Pedido& pedido);
    // The JSON file written and the workbook begun, when the window asks for them.
    std::unique_ptr<xlsx::WorkbookFile> gravaArquivos();
    db::Database& banco();

    // An empty date, or a start after the end, stops the run with a message
    // (the window's property "lirvaPeriodoRecusado" turns true).
    void verificaPeriodo();
    // A code that names no company the user may see stops the run with a
    // message naming it, the focus on its line (same property as the period).
    void verificaEmpresas();
    // The company statement's row of a code; -1 when it lists none.
    int linhaDaEmpresa(double codigo);
    void preencheEmpresas();
    void preencheAlmoxarifados();
    // The report to a PDF file, a figure's rows or the printer, as the window asks.
    void saida();
    // Compares with the previous year's statements (the option checked), or
    // forgets the comparison.
    void comparaAnoAnterior(const Pedido& pedido);

    TF_RDemonstrativoResultadoExercicio& m_janela;
    bool m_dadosDaExecucao = false;       // the last chain found data
    bool m_anteriorTemDados = false;      // ... and so did the previous year's
    bool m_quebrar = false;               // the cost-object choice of the last run
    db::DateTime m_inicio = 0, m_fim = 0; // the period of the last run
};

// Converts a memo line to a number as the user's locale writes it, blanks
// around it allowed; ConversionError when it is not a number.
double numeroDaLinha(const std::string& linha);
// The warehouse codes of a comma-separated text: each item trimmed, -1 for an
// item that is not an integer; an empty text gives none.
std::vector<int> almoxarifados(const std::string& texto);

} // namespace lirva::reports
