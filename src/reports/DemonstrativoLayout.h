#pragma once
// The printed income statement (ppReport) of the parameters window: the
// page header with the logo, the statement in four columns from the gross
// profit statement, and below it the family and group list and the expense
// list, optionally broken down by cost object; on request a page comparing
// the statement with the same period a year earlier. The window owns the
// statements and opens them before every printing; the pipelines only read
// them.

#include "platform/report/BarChart.h"
#include "platform/report/CheckBoxItem.h"
#include "platform/report/DataText.h"
#include "platform/report/ImageItem.h"
#include "platform/report/Label.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/Rule.h"
#include "platform/report/SubReport.h"
#include "platform/report/SumField.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace lirva::db {
class Query;
}

namespace lirva::reports {

struct Comparativo;

class DemonstrativoLayout
{
public:
    // The window's statements, read by the pipelines and the header.
    struct Consultas
    {
        db::Query& Q_Empresa;
        db::Query& Qr_Relatorio;
        db::Query& Qr_DespesaContabil;
        db::Query& Qr_LucroBrutoAtualizado;
        db::Query& Qr_LucroLiquido;
    };

    explicit DemonstrativoLayout(Consultas consultas);
    DemonstrativoLayout(const DemonstrativoLayout&) = delete;
    DemonstrativoLayout& operator=(const DemonstrativoLayout&) = delete;

    // Supplied by the run: the display names of the companies it reports
    // on, in code order. The header names them.
    QStringList empresasDaExecucao;
    // The header's company line: the names joined; when they do not fit the
    // width in that font, the first ones that fit and how many more there are.
    static QString textoEmpresas(const QStringList& nomes, const QFont& fonte, double larguraMm);

    // Supplied by the window: the period as its date boxes show it.
    std::function<QString()> textoDataInicial;
    std::function<QString()> textoDataFinal;
    // The shared routines by default; replaceable where no server is at hand.
    std::function<QImage()> logotipo;
    std::function<QString()> usuario;

    // Fits the expense list to the cost-object choice, before every run:
    // cost-object columns, subtotal band and header tick shown exactly when
    // asked for; the account columns right of the cost-object columns or at
    // the left edge; the rule above the statement shown.
    void ajustaObjetoCusto(bool quebrar);

    // The comparison page after the statement (a page of its own, an entry
    // of the PDF's outline): the statement's lines with the period, the same
    // period a year earlier, the difference and its percentage, blank where
    // a figure is missing. Null leaves it out. The layout keeps a copy.
    void mostraComparativo(const Comparativo* comparativo);

    // Before each printing: logo (once per window), company, period, user,
    // and the document information of a PDF (title, author, subject, keywords,
    // language).
    void ppReportBeforePrint();
    // Before each cost object's rows: its entry in the PDF's outline.
    void ppGroupHeaderBand3BeforePrint(report::Band& banda);
    // Before the expense list's closing band: the space above its total.
    void ppGroupFooterBand1BeforePrint();
    // Before each cost-object subtotal line: the sums and their rules show
    // when that cost object has more than one line.
    void ppGroupFooterBand3BeforePrint();

    // The chart page: the statement as a waterfall (net revenue, cost of
    // goods, gross profit, each financial line, updated gross profit,
    // expenses, net profit). Each step is a figure by field name
    // (RECEITA_LIQUIDA, CMV, ..., VALOR_TOTAL of the expense list,
    // LUCRO_LIQUIDO) with the sign it enters the result by; a total stands
    // on zero. Titles in the user's language. The workbook's chart reads the
    // same steps.
    struct PassoDoGrafico
    {
        QString titulo;
        const char* campo;
        int sinal; // +1 or -1
        bool total;
    };
    static std::vector<PassoDoGrafico> passosDoGrafico();
    static std::vector<report::WaterfallStep>
    passosDoGrafico(const std::function<double(const char*)>& figura);
    // The bars of one or more periods side by side in each category, the
    // earliest first and in lighter colours; the last period in full colour.
    static std::vector<report::BarChart::Category>
    categoriasDoGrafico(const std::vector<std::vector<report::WaterfallStep>>& periodos);
    // A run comparing periods supplies the previous period's figure by
    // field name; unset, the chart shows the one period.
    std::function<double(const char*)> figuraDoPeriodoAnterior;
    // Before the chart page prints: its bars from the statements.
    void ppSummaryBand2BeforePrint();

    Consultas consultas;
    report::QueryPipeline ppBDEPipeline_LucroBrutoAtualizado;
    report::QueryPipeline ppBDEPipeline_LucroLiquido;
    report::QueryPipeline ppBDEPipeline_DespesaContabil;
    report::QueryPipeline ppBDEPipeline;
    report::Report ppReport;

    // Page header.
    report::ImageItem* ppImage1 = nullptr;
    report::Label* ppTitulo = nullptr;
    report::Label* ppEmpresa = nullptr;
    report::Label* ppDataBase = nullptr;
    report::CheckBoxItem* myCheckBoxQuebrarObjetoCusto = nullptr;
    // Page footer.
    report::Label* ppNomeUsuario = nullptr;
    // Chart page (the main report's summary, on a page of its own).
    report::Band* ppSummaryBand2 = nullptr;
    report::Label* ppLblTituloGrafico = nullptr;
    report::BarChart* ppGrafico = nullptr;

    report::Group* ppGroup2 = nullptr;
    report::Band* ppGroupHeaderBand2 = nullptr;
    report::Band* ppGroupFooterBand2 = nullptr;
    report::SubReport* ppSubReport1 = nullptr; // expenses
    report::SubReport* ppSubReport2 = nullptr; // families and groups

    // Expense list.
    report::Group* ppGroup1 = nullptr;
    report::Group* ppGroup3 = nullptr;
    report::Band* ppGroupFooterBand1 = nullptr;
    report::Band* ppGroupFooterBand3 = nullptr;
    report::Label* pplblCodigoObjetoCusto = nullptr;
    report::Label* pplblDescricaoObjetoCusto = nullptr;
    report::Label* ppLblCodigoConta = nullptr;
    report::Label* ppLblDescricaoConta = nullptr;
    report::Label* ppLblValorDespesa = nullptr;
    report::Label* ppLblPercentualDespesa = nullptr;
    report::DataText* ppDBTextCodigoObjetoCusto = nullptr;
    report::DataText* ppDBTextDescricaoObjetoCusto = nullptr;
    report::DataText* ppDBTextCodigoConta = nullptr;
    report::DataText* ppDBTextDescricaoConta = nullptr;
    report::SumField* ppDBCalcCreditoObjetoCusto = nullptr;
    report::SumField* ppDBCalcDebitoObjetoCusto = nullptr;
    report::SumField* ppDBCalcValorObjetoCusto = nullptr;
    report::SumField* ppDBCalcPercentualObjetoCusto = nullptr;
    report::Rule* ppLineCredito = nullptr;
    report::Rule* ppLineDebito = nullptr;
    report::Rule* ppLineValor = nullptr;
    report::Rule* ppLinePercentual = nullptr;

    // Comparison page.
    report::MemoryPipeline ppComparativo;
    report::SubReport* ppSubReportComparativo = nullptr;
    report::Label* ppLblPeriodoAtual = nullptr;
    report::Label* ppLblPeriodoAnterior = nullptr;

    // The left positions of the account columns, in inches.
    static constexpr double ContaComObjeto = 3.5158;
    static constexpr double DescricaoComObjeto = 3.9446;
    static constexpr double ContaSemObjeto = 0.0937;
    static constexpr double DescricaoSemObjeto = 0.5226;

private:
    void montaCabecalho();
    void montaDemonstrativo();
    void montaFamilias(report::ReportBody& corpo);
    void montaDespesas(report::ReportBody& corpo);
    void montaGrafico();
    void montaRodape();
    void montaComparativo();
};

} // namespace lirva::reports
