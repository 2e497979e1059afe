/*
 * Lays out and fills a Letter landscape banded report of the income statement. The constructor
 * ties four pipelines to the four statements and builds, in order, the page header, the detail
 * band with the statement in four columns, a group footer holding the family and group list and
 * the expense list as subreports, the summary with a waterfall chart and a hidden comparison
 * subreport, and the page footer. Before printing, callers set the cost-object layout with
 * ajustaObjetoCusto and the comparison with mostraComparativo. The beforePrint handlers then fill
 * header texts, document information, chart bars, outline titles and the visibility of cost-object
 * subtotals. Amount items carry drill keys built from a column name or a ChaveDetalhe.
 */
#include "reports/DemonstrativoLayout.h"

#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Shape.h"
#include "platform/report/SystemVariable.h"
#include "platform/report/TextFit.h"
#include "reports/DemonstrativoComparativo.h"
#include "reports/DetalheFigura.h"
#include "reports/LinhasDemonstrativo.h"
#include "session/SharedRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <map>
#include <string_view>

namespace lirva::reports {

using namespace lirva::report;

namespace {

// Width of the printable area: Letter landscape less 6.35 mm on each side.
constexpr double Largura = 279.4 - 2 * 6.35;

// Display formats shared by the amounts, weights and quantities; only the quantity total has a
// separate negative section.
const QString Moeda = QStringLiteral("##,#0.00");
const QString Peso = QStringLiteral("##,#0.000");
const QString Quantidade = QStringLiteral("##,#0");
const QString QuantidadeTotal = QStringLiteral("#,0;-#,0");

// Height comes from the point size: pt times 0.3528 mm per point times 1.25, so a 7 pt label is
// about 3.09 mm tall. The reference is returned so callers can keep a pointer or chain a call.
Label& rotulo(Band& banda, const QString& nome, const QString& texto, double x, double y, double w,
              double pt, bool negrito = false, bool italico = false,
              Qt::Alignment alinhamento = Qt::AlignLeft)
{
    Label& l = banda.add<Label>(nome, texto);
    l.setGeometryMm(x, y, w, pt * 0.3528 * 1.25);
    l.setFont(reportFont(pt, negrito, italico));
    l.setAlignment(alinhamento);
    return l;
}

// Same height rule as rotulo. Items inside subreports pass nullptr here, and their report bodies
// are given a pipeline with setPipeline instead.
DataText& campo(Band& banda, const QString& nome, const std::string& coluna, Pipeline* pipeline,
                double x, double y, double w, double pt, const QString& formato,
                bool negrito = false, Qt::Alignment alinhamento = Qt::AlignRight)
{
    DataText& d = banda.add<DataText>(nome, coluna);
    d.setPipeline(pipeline);
    d.setGeometryMm(x, y, w, pt * 0.3528 * 1.25);
    d.setFont(reportFont(pt, negrito));
    d.setDisplayFormat(formato);
    d.setAlignment(alinhamento);
    return d;
}

// Totals are always 7 pt bold and right-aligned. A reset group (ppGroup3) makes the sum restart
// per cost object; without one it sums the whole list.
SumField& soma(Band& banda, const QString& nome, const std::string& coluna, double x, double y,
               double w, const QString& formato, Group* reinicio = nullptr)
{
    SumField& s = banda.add<SumField>(nome, coluna);
    s.setGeometryMm(x, y, w, 7 * 0.3528 * 1.25);
    s.setFont(reportFont(7, true));
    s.setDisplayFormat(formato);
    s.setAlignment(Qt::AlignRight);
    s.setResetGroup(reinicio);
    return s;
}

// Rules are 0.3 mm thick; horizontal ones take the given width and vertical ones the given height.
Rule& horizontal(Band& banda, const QString& nome, double x, double y, double w)
{
    Rule& r = banda.add<Rule>(nome, Rule::Orientation::Horizontal);
    r.setGeometryMm(x, y, w, 0.3);
    return r;
}

Rule& vertical(Band& banda, const QString& nome, double x, double y, double h,
               Rule::Style estilo = Rule::Style::Solid)
{
    Rule& r = banda.add<Rule>(nome, Rule::Orientation::Vertical);
    r.setGeometryMm(x, y, 0.3, h);
    r.setStyle(estilo);
    return r;
}

// Default file name inside the user's Documents folder.
QString doArquivo(const QString& nome)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nome);
}

} // namespace

DemonstrativoLayout::DemonstrativoLayout(Consultas c)
    : consultas(c), ppBDEPipeline_LucroBrutoAtualizado(c.Qr_LucroBrutoAtualizado,
                                                       "ppBDEPipeline_LucroBrutoAtualizado"),
      ppBDEPipeline_LucroLiquido(c.Qr_LucroLiquido, "ppBDEPipeline_LucroLiquido"),
      ppBDEPipeline_DespesaContabil(c.Qr_DespesaContabil, "ppBDEPipeline_DespesaContabil"),
      ppBDEPipeline(c.Qr_Relatorio, "ppBDEPipeline")
{
    // Kept as replaceable functions; ppReportBeforePrint calls each one only when it is set.
    logotipo = [] { return session::LogotipoEmpresa(); };
    usuario = [] { return QString::fromStdString(session::UsuarioBanco()); };

    ppReport.setObjectName(QStringLiteral("ppReport"));
    PageSettings pagina;
    pagina.paper = PaperSize::Letter;
    pagina.orientation = Orientation::Landscape;
    // The 6.35 mm margins are the ones Largura subtracts, so items placed at 0 and Largura span
    // the printable width.
    pagina.marginLeft = pagina.marginTop = pagina.marginRight = pagina.marginBottom = 6.35;
    ppReport.setPageSettings(pagina);
    ppReport.setUnit(Unit::Inch);
    ppReport.setDocumentName(QStringLiteral("Demonstrativo do Resultado do Exercício"));
    ppReport.setTextFileName(doArquivo(QStringLiteral("Report.pdf")));
    // The main report's data is the gross profit statement, so its detail band prints once per row
    // of that statement.
    ppReport.setPipeline(&ppBDEPipeline_LucroBrutoAtualizado);
    ppReport.beforePrint = [this](Report&) { ppReportBeforePrint(); };

    // The order matters: montaDemonstrativo reads ppTitulo, made by montaCabecalho, and
    // montaComparativo places its subreport from the summary height set by montaGrafico inside
    // montaDemonstrativo.
    montaCabecalho();
    montaDemonstrativo();
    montaComparativo();
    montaRodape();
}

void DemonstrativoLayout::montaCabecalho()
{
    Band& b = ppReport.pageHeader();
    b.setName(QStringLiteral("ppHeaderBand1"));
    b.setHeightMm(35.72);

    ppImage1 = &b.add<ImageItem>(QStringLiteral("ppImage1"));
    ppImage1->setGeometryMm(0, 0, 51.86, 20.37);
    ppImage1->setStretch(true);
    ppImage1->setMaintainAspectRatio(false);
    ppImage1->setCenter(true);

    // Right-aligned in a 160 mm box that ends at the right margin.
    ppTitulo = &rotulo(b, QStringLiteral("ppTitulo"),
                       QStringLiteral("Demonstrativo do Resultado do Exercício"), Largura - 160, 1,
                       160, 14, true, false, Qt::AlignRight);
    horizontal(b, QStringLiteral("ppLinhaCabecalho"), 0, 21.2, Largura);

    rotulo(b, QStringLiteral("ppLblEmpresa"), QStringLiteral("Empresa:"), 0, 22.4, 16, 8, false,
           true, Qt::AlignRight);
    // Left empty here; ppReportBeforePrint writes the company names with the dates and user.
    ppEmpresa = &rotulo(b, QStringLiteral("ppEmpresa"), QString(), 17, 22.4, 160, 8, false, true);
    rotulo(b, QStringLiteral("ppLblDataBase"), QStringLiteral("Data Base:"), 0, 26.4, 16, 8, false,
           true, Qt::AlignRight);
    ppDataBase = &rotulo(b, QStringLiteral("ppDataBase"), QString(), 17, 26.4, 160, 8, false, true);

    // Its checked state is set by ajustaObjetoCusto and read back by ppReportBeforePrint and the
    // cost-object outline handler.
    myCheckBoxQuebrarObjetoCusto =
        &b.add<CheckBoxItem>(QStringLiteral("myCheckBoxQuebrarObjetoCusto"));
    myCheckBoxQuebrarObjetoCusto->setGeometryMm(13, 30.8, 3.2, 3.2);
    myCheckBoxQuebrarObjetoCusto->setColor(Qt::black);
    rotulo(b, QStringLiteral("ppLblQuebrarObjetoCusto"),
           QStringLiteral("Quebrar por Objeto de Custo"), 17, 30.6, 60, 8, false, true);

    // A grey box behind the report code at the header's lower right corner.
    Shape& fundo = b.add<Shape>(QStringLiteral("ppShapeCodigo"));
    fundo.setGeometryMm(Largura - 20, 30, 20, 5.2);
    fundo.setColor(QColor(201, 201, 201));
    fundo.setOutlineColor(QColor());
    rotulo(b, QStringLiteral("ppLblCodigoRelatorio"), QStringLiteral("CTB003"), Largura - 20, 30.6,
           20, 10, true, false, Qt::AlignHCenter);
}

void DemonstrativoLayout::montaDemonstrativo()
{
    // The group is given no break field here; keeping it together keeps the statement on one page.
    ppGroup2 = &ppReport.addGroup(QStringLiteral("ppGroup2"));
    ppGroup2->setKeepTogether(true);
    ppGroup2->setReprintHeaderOnNewPage(true);
    ppGroupHeaderBand2 = &ppGroup2->header();
    ppGroupHeaderBand2->setName(QStringLiteral("ppGroupHeaderBand2"));
    ppGroupHeaderBand2->setHeightMm(1.59);
    horizontal(*ppGroupHeaderBand2, QStringLiteral("ppLineGrupo2"), 0, 0.6, Largura);
    // Stored hidden; every run shows it.
    ppGroupHeaderBand2->setVisible(false);
    // The parts of the PDF's outline carry the titles the pages print.
    ppGroupHeaderBand2->setOutlineTitle(ppTitulo->text());

    // Tall enough for the last printed line: the percentage at 43 + 3.6 = 46.6 mm plus a 3.09 mm
    // line ends at 49.7 mm.
    Band& d = ppReport.detail();
    d.setName(QStringLiteral("ppDetailBand1"));
    d.setHeightMm(50.01);

    Pipeline* bruto = &ppBDEPipeline_LucroBrutoAtualizado;
    // 266.7 / 4 = 66.675 mm per column; the sign ends at 61 + 4.6 = 65.6 mm, before the dotted
    // rule at 66.075 mm.
    const double coluna = Largura / 4;
    const double passo = 3.6;
    const double linhaFinal = 43.0;
    // Within a column: the label (the longest, "Descontos Obtidos de
    // Fornecedores", takes 40.3 mm), the amount (a hundred million with
    // its separators takes 18 mm) and the sign, before the dotted rule.
    const double rotuloX = 0.3, rotuloW = 41.0, valorX = 41.3, valorW = 19.7, sinalX = 61.0,
                 sinalW = 4.6;
    // Each section takes one column from the left; the closing lines below take the fourth column
    // at 3 * coluna.
    const auto& secoes = secoesDoDemonstrativo();

    for (std::size_t c = 0; c < secoes.size(); ++c) {
        const double x = double(c) * coluna;
        const auto& linhas = secoes[c].linhas;
        for (std::size_t r = 0; r < linhas.size(); ++r) {
            const LinhaDemonstrativo& l = linhas[r];
            // Row r sits at 1 + r * 3.6 mm, so the sixth row (r = 5) is at 19 mm.
            const double y = 1 + double(r) * passo;
            // The line's column name names its items and is the drill key its amount returns.
            const QString sufixo = QString::fromLatin1(l.campo);
            rotulo(d, QStringLiteral("ppLbl") + sufixo, QString::fromUtf8(l.rotulo), x + rotuloX, y,
                   rotuloW, 7, l.negrito);
            campo(d, QStringLiteral("ppDBText") + sufixo, l.campo, bruto, x + valorX, y, valorW, 7,
                  Moeda, l.negrito)
                .drillKey = [sufixo] { return sufixo; };
            rotulo(d, QStringLiteral("ppSinal") + sufixo, QString::fromLatin1(l.sinal), x + sinalX,
                   y, sinalW, 7, false, false, Qt::AlignHCenter);
        }
        // Each section's result line sits at the column's foot, level with the net profit line.
        const LinhaDemonstrativo& f = secoes[c].resultado;
        const QString sufixo = QString::fromLatin1(f.campo);
        rotulo(d, QStringLiteral("ppLbl") + sufixo, QString::fromUtf8(f.rotulo), x + rotuloX,
               linhaFinal, rotuloW, 7, true);
        campo(d, QStringLiteral("ppDBText") + sufixo, f.campo, bruto, x + valorX, linhaFinal,
              valorW, 7, Moeda, true)
            .drillKey = [sufixo] { return sufixo; };
        // The dotted rules between the columns stop above the bottom line.
        vertical(d, QStringLiteral("ppLinhaColuna%1").arg(c + 1), x + coluna - 0.6, 1,
                 linhaFinal - 2, Rule::Style::Dotted);
    }

    // The closing lines: the expenses with their note at the top, the net
    // profit and its share of sales at the foot.
    const double x4 = 3 * coluna;
    // The closing lines are read by position: expenses, their note, net profit and its share of
    // sales.
    const auto& finais = finaisDoDemonstrativo();
    const LinhaDemonstrativo &despesas = finais[0], &nota = finais[1], &lucro = finais[2],
                             &percentual = finais[3];
    rotulo(d, QStringLiteral("ppLblTotalDespesas"), QString::fromUtf8(despesas.rotulo),
           x4 + rotuloX, 1, rotuloW, 7, true);
    // The total comes from the expense list's pipeline; its key is the name figuraDoCampo also
    // accepts for that total.
    campo(d, QStringLiteral("ppDBTextTotalDespesas"), despesas.campo,
          &ppBDEPipeline_DespesaContabil, x4 + valorX, 1, valorW, 7, Moeda, true)
        .drillKey = [] { return QStringLiteral("TOTAL_DESPESAS"); };
    // The note takes 60 mm, wider than a label, and has no amount beside it.
    rotulo(d, QStringLiteral("ppLblConformeDespesas"), QString::fromUtf8(nota.rotulo), x4 + rotuloX,
           1 + passo, 60, 7, false, true);
    rotulo(d, QStringLiteral("ppLblLucroLiquido"), QString::fromUtf8(lucro.rotulo), x4 + rotuloX,
           linhaFinal, rotuloW, 7, true);
    campo(d, QStringLiteral("ppDBTextLucroLiquido"), lucro.campo, &ppBDEPipeline_LucroLiquido,
          x4 + valorX, linhaFinal, valorW, 7, Moeda, true)
        .drillKey = [] { return QStringLiteral("LUCRO_LIQUIDO"); };
    rotulo(d, QStringLiteral("ppLblPercFaturamento"), QString::fromUtf8(percentual.rotulo),
           x4 + rotuloX, linhaFinal + passo, rotuloW, 7, true);
    // The share of sales has no drill key, so it opens no detail.
    campo(d, QStringLiteral("ppDBTextPercFaturamento"), percentual.campo,
          &ppBDEPipeline_LucroLiquido, x4 + valorX, linhaFinal + passo, valorW, 7, Moeda, true);

    // The footer prints both lists after the statement: the family and group list at 2 mm, the
    // expense list at 9 mm.
    ppGroupFooterBand2 = &ppGroup2->footer();
    ppGroupFooterBand2->setName(QStringLiteral("ppGroupFooterBand2"));
    ppGroupFooterBand2->setHeightMm(16);
    ppSubReport2 = &ppGroupFooterBand2->add<SubReport>(QStringLiteral("ppSubReport2"));
    ppSubReport2->setGeometryMm(0, 2, Largura, 5);
    montaFamilias(ppSubReport2->childReport());
    ppSubReport1 = &ppGroupFooterBand2->add<SubReport>(QStringLiteral("ppSubReport1"));
    ppSubReport1->setGeometryMm(0, 9, Largura, 5);
    montaDespesas(ppSubReport1->childReport());

    // Made here, so the summary band and its height exist before montaComparativo adds to it.
    montaGrafico();
}

namespace {

// Must equal the literal context of every QT_TRANSLATE_NOOP below, or the marked texts and their
// lookups would not meet.
const char* const Contexto = "lirva::reports::DemonstrativoLayout";

QString traduz(const char* texto)
{
    return QCoreApplication::translate(Contexto, texto);
}

// Built once on first use and shared by the bars and the legend, so the legend's colours match the
// bars.
const report::WaterfallColours& coresDoGrafico()
{
    static const report::WaterfallColours cores{QColor(46, 139, 87), QColor(192, 57, 43),
                                                QColor(41, 98, 163)};
    return cores;
}

} // namespace

void DemonstrativoLayout::montaGrafico()
{
    ppSummaryBand2 = &ppReport.summary();
    ppSummaryBand2->setName(QStringLiteral("ppSummaryBand2"));
    // The chart takes a page of its own after the statement and lists.
    ppSummaryBand2->setStartsNewPage(true);
    // The whole body of a page: Letter landscape less the margins, the page
    // header and the page footer (162.98 mm), with a little to spare.
    ppSummaryBand2->setHeightMm(160);
    ppLblTituloGrafico = &rotulo(*ppSummaryBand2, QStringLiteral("ppLblTituloGrafico"), QString(),
                                 0, 2, Largura, 10, true);
    ppGrafico = &ppSummaryBand2->add<BarChart>(QStringLiteral("ppGrafico"));
    // The chart runs from 10 mm to 158 mm, inside the 160 mm band.
    ppGrafico->setGeometryMm(0, 10, Largura, 148);
    ppGrafico->setFont(reportFont(7));
    ppGrafico->setValueFormat(Moeda);
    ppGrafico->setAxisFormat(Quantidade);
    ppSummaryBand2->beforePrint = [this](Band&) { ppSummaryBand2BeforePrint(); };
}

// Each step is a title, a column, a sign and whether it is a subtotal; the subtotals are net
// revenue, gross profit, updated gross profit and net profit.
std::vector<DemonstrativoLayout::PassoDoGrafico> DemonstrativoLayout::passosDoGrafico()
{
    std::vector<PassoDoGrafico> passos = {
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Receita Líquida")),
         "RECEITA_LIQUIDA", 1, true},
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "CMV")), "CMV", -1, false},
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Lucro Bruto")),
         "LUCRO_BRUTO", 1, true},
    };
    // The financial lines enter the updated gross profit by their signs.
    for (const LinhaDemonstrativo& l : secoesDoDemonstrativo()[2].linhas)
        passos.push_back({traduz(l.rotulo).trimmed(), l.campo,
                          std::string_view(l.sinal) == "(-)" ? -1 : 1, false});
    passos.push_back(
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Lucro Bruto Atualizado")),
         "LUCRO_BRUTO_ATUALIZADO", 1, true});
    // The expense total is negative already: net profit is the updated
    // gross profit plus it.
    passos.push_back({traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Despesas")),
                      "VALOR_TOTAL", 1, false});
    // Net profit closes the steps, after the expense step that leads to it.
    passos.push_back(
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Lucro Líquido")),
         "LUCRO_LIQUIDO", 1, true});
    return passos;
}

// Example: a CMV figure of 300 with sign -1 becomes a step of -300.
std::vector<report::WaterfallStep>
DemonstrativoLayout::passosDoGrafico(const std::function<double(const char*)>& figura)
{
    std::vector<WaterfallStep> passos;
    for (const PassoDoGrafico& p : passosDoGrafico())
        passos.push_back({p.titulo, p.sinal * figura(p.campo), p.total});
    return passos;
}

// One category per step, with one bar per period side by side, in the order of the periods.
std::vector<report::BarChart::Category> DemonstrativoLayout::categoriasDoGrafico(
    const std::vector<std::vector<report::WaterfallStep>>& periodos)
{
    std::vector<BarChart::Category> categorias;
    for (std::size_t p = 0; p < periodos.size(); ++p) {
        WaterfallColours cores = coresDoGrafico();
        // Every period but the last is drawn in colours lightened by 160, which marks the previous
        // period when mostraComparativo supplied one.
        if (p + 1 < periodos.size())
            cores = {cores.rise.lighter(160), cores.fall.lighter(160), cores.total.lighter(160)};
        const auto barras = waterfallBars(periodos[p], cores);
        // Titles come from the first period's steps; every period has the same steps, since both
        // come from passosDoGrafico.
        if (categorias.empty())
            for (const WaterfallStep& passo : periodos[p])
                categorias.push_back({passo.title, {}});
        // Bars beyond the category count are dropped, so a period with more bars cannot add
        // categories.
        for (std::size_t i = 0; i < barras.size() && i < categorias.size(); ++i)
            categorias[i].bars.push_back(barras[i]);
    }
    return categorias;
}

void DemonstrativoLayout::ppSummaryBand2BeforePrint()
{
    // A figure missing from its statement (no expense rows) counts as zero.
    ConsultasDoPeriodo periodo{consultas.Qr_Relatorio, consultas.Qr_DespesaContabil,
                               consultas.Qr_LucroBrutoAtualizado, consultas.Qr_LucroLiquido};
    const auto figura = [&](const char* campo) {
        return figuraDoCampo(periodo, campo).value_or(0.0);
    };
    std::vector<std::vector<WaterfallStep>> periodos;
    // The previous period goes first, so it gets the light colours and stands to the left of this
    // one.
    if (figuraDoPeriodoAnterior)
        periodos.push_back(passosDoGrafico(figuraDoPeriodoAnterior));
    periodos.push_back(passosDoGrafico(figura));
    ppGrafico->setCategories(categoriasDoGrafico(periodos));

    const WaterfallColours& cores = coresDoGrafico();
    std::vector<BarChart::LegendEntry> legenda = {
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Aumento")), cores.rise},
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Redução")), cores.fall},
        {traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Total")), cores.total}};
    // The extra entry uses the total colour lightened as the earlier period's bars are.
    if (figuraDoPeriodoAnterior)
        legenda.push_back({traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout",
                                                    "Período anterior (cores claras)")),
                           cores.total.lighter(160)});
    ppGrafico->setLegend(std::move(legenda));
    ppLblTituloGrafico->setText(
        traduz(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", "Resultado em cascata")));
    // The outline entry takes the title just set, so both always read the same.
    ppSummaryBand2->setOutlineTitle(ppLblTituloGrafico->text());
}

void DemonstrativoLayout::montaFamilias(ReportBody& corpo)
{
    // The list runs on the family and group list's pipeline.
    corpo.setPipeline(&ppBDEPipeline);
    // No break field is set; the group makes the header reprint on each new page.
    Group& g = corpo.addGroup(QStringLiteral("ppGroup4"));
    g.setReprintHeaderOnNewPage(true);
    Band& h = g.header();
    h.setName(QStringLiteral("ppGroupHeaderBand4"));
    h.setHeightMm(13.2);

    h.setOutlineTitle(rotulo(h, QStringLiteral("ppLblTituloFamilia"),
                             QStringLiteral("DEMONSTRATIVO POR FAMILIA E GRUPO"), 0, 0, 100, 7,
                             true)
                          .text());
    horizontal(h, QStringLiteral("ppLinhaFamilia1"), 0, 4.0, Largura);
    horizontal(h, QStringLiteral("ppLinhaFamilia2"), 0, 8.4, Largura);
    horizontal(h, QStringLiteral("ppLinhaFamilia3"), 0, 12.6, Largura);

    // Grupos: Fam, Grupo and the group's name; then four blocks of Qtd, Peso, Valor.
    const double grupos = 58.0;
    // (266.7 - 58) / 4 = 52.175 mm per block; the value column then gets 52.175 - 15 - 17 - 1 =
    // 19.175 mm.
    const double bloco = (Largura - grupos) / 4;
    rotulo(h, QStringLiteral("ppLblGrupos"), QStringLiteral("Grupos"), 0, 4.5, grupos, 8, true,
           false, Qt::AlignHCenter);
    rotulo(h, QStringLiteral("ppLblFam"), QStringLiteral("Fam"), 0, 9, 7, 7, true, false,
           Qt::AlignRight);
    rotulo(h, QStringLiteral("ppLblGrupo"), QStringLiteral("Grupo"), 8, 9, 10, 7, true);
    // The header's rules: one at the left edge, one at the start of each block and one at the
    // right edge.
    vertical(h, QStringLiteral("ppLinhaBloco0"), 0, 4.0, 8.6);

    const char* const blocos[] = {"Estoque Inicial", "Compras", "Vendas", "Estoque Final"};
    struct Medidas
    {
        const char* quantidade;
        const char* peso;
        const char* valor;
    };
    // The statement's figure that each block's values are part of.
    const char* const figurasBloco[] = {"ESTOQUE_INICIAL", "COMPRAS", "RECEITAS_VENDAS",
                                        "ESTOQUE_FINAL"};
    // The quantity, weight and value columns of each block, in the order of blocos and
    // figurasBloco.
    const Medidas campos[] = {
        {"QUANTIDADE_ESTOQUE_INICIAL", "PESO_ESTOQUE_INICIAL", "VALOR_ESTOQUE_INICIAL"},
        {"COMPRA_QUANTIDADE", "COMPRA_PESO", "COMPRA_VALOR"},
        {"VENDA_QUANTIDADE", "VENDA_PESO", "VENDA_VALOR"},
        {"QUANTIDADE_ESTOQUE_FINAL", "PESO_ESTOQUE_FINAL", "VALOR_ESTOQUE_FINAL"},
    };

    Band& d = corpo.detail();
    d.setName(QStringLiteral("ppDetailBand3"));
    d.setHeightMm(3.4);
    campo(d, QStringLiteral("ppDBTextFamilia"), "CODIGO_FAMILIA", nullptr, 0, 0.2, 7, 7, QString());
    campo(d, QStringLiteral("ppDBTextGrupo"), "CODIGO_GRUPO", nullptr, 8, 0.2, 7, 7, QString());
    campo(d, QStringLiteral("ppDBTextNomeGrupo"), "NOME_GRUPO", nullptr, 16, 0.2, 41.5, 7,
          QString(), false, Qt::AlignLeft);

    Band& s = corpo.summary();
    s.setName(QStringLiteral("ppSummaryBand3"));
    s.setHeightMm(5.4);
    horizontal(s, QStringLiteral("ppLinhaTotalFamilia1"), 0, 0.3, Largura);
    rotulo(s, QStringLiteral("ppLblTotalFamilia"), QStringLiteral("TOTAL"), 1, 0.8, 20, 7, true);
    horizontal(s, QStringLiteral("ppLinhaTotalFamilia2"), 0, 4.6, Largura);

    for (int i = 0; i < 4; ++i) {
        const double x = grupos + i * bloco;
        const QString n = QString::number(i + 1);
        vertical(h, QStringLiteral("ppLinhaBloco") + n, x, 4.0, 8.6);
        rotulo(h, QStringLiteral("ppLblBloco") + n, QString::fromUtf8(blocos[i]), x, 4.5, bloco, 8,
               true, false, Qt::AlignHCenter);
        const double wq = 15, wp = 17, wv = bloco - wq - wp - 1;
        rotulo(h, QStringLiteral("ppLblQtd") + n, QStringLiteral("Qtd"), x + 1, 9, wq - 1, 7, true,
               false, Qt::AlignRight);
        rotulo(h, QStringLiteral("ppLblPeso") + n, QStringLiteral("Peso"), x + wq, 9, wp, 7, true,
               false, Qt::AlignRight);
        rotulo(h, QStringLiteral("ppLblValor") + n, QStringLiteral("Valor"), x + wq + wp, 9, wv, 7,
               true, false, Qt::AlignRight);

        const Medidas& m = campos[i];
        // The closing-stock quantity prints in the number's plain text.
        const QString formatoQtd = i == 3 ? QString() : Quantidade;
        campo(d, QStringLiteral("ppDBText") + QString::fromLatin1(m.quantidade), m.quantidade,
              nullptr, x + 1, 0.2, wq - 1, 7, formatoQtd)
            .setBlankWhenZero(true);
        campo(d, QStringLiteral("ppDBText") + QString::fromLatin1(m.peso), m.peso, nullptr, x + wq,
              0.2, wp, 7, Peso)
            .setBlankWhenZero(true);
        DataText& valor = campo(d, QStringLiteral("ppDBText") + QString::fromLatin1(m.valor),
                                m.valor, nullptr, x + wq + wp, 0.2, wv, 7, Moeda);
        valor.setBlankWhenZero(true);
        const QString figura = QString::fromLatin1(figurasBloco[i]);
        // The row's part of the figure: its family and group.
        valor.drillKey = [this, figura] {
            ChaveDetalhe chave;
            chave.figura = figura;
            chave.porGrupo = true;
            chave.codigo1 = ppBDEPipeline.fieldValue("CODIGO_FAMILIA");
            chave.codigo2 = ppBDEPipeline.fieldValue("CODIGO_GRUPO");
            return chave.texto();
        };

        // No reset group: these total the whole list; the quantity total uses the format with a
        // negative section.
        soma(s, QStringLiteral("ppDBCalc") + QString::fromLatin1(m.quantidade), m.quantidade, x + 1,
             0.8, wq - 1, QuantidadeTotal);
        soma(s, QStringLiteral("ppDBCalc") + QString::fromLatin1(m.peso), m.peso, x + wq, 0.8, wp,
             Peso);
        soma(s, QStringLiteral("ppDBCalc") + QString::fromLatin1(m.valor), m.valor, x + wq + wp,
             0.8, wv, Moeda)
            .drillKey = [figura] { return figura; };
    }
    // The last rule sits 0.3 mm inside the right edge so its width stays within Largura.
    vertical(h, QStringLiteral("ppLinhaBloco5"), Largura - 0.3, 4.0, 8.6);
}

void DemonstrativoLayout::montaDespesas(ReportBody& corpo)
{
    // The list runs on the expense pipeline; ppGroup3 breaks on each change of cost-object code.
    corpo.setPipeline(&ppBDEPipeline_DespesaContabil);
    ppGroup1 = &corpo.addGroup(QStringLiteral("ppGroup1"));
    ppGroup1->setReprintHeaderOnNewPage(true);
    ppGroup3 = &corpo.addGroup(QStringLiteral("ppGroup3"));
    ppGroup3->setBreakField("CODIGO_OBJETO_CUSTO");
    ppGroup3->setReprintHeaderOnNewPage(false);

    // Columns: cost object (code, description), account (code,
    // description), then the four amounts at the right.
    const double xCred = 182, xDeb = 204, xSaldo = 226, xPerc = 248;
    // The percentage column ends at the right edge: 266.7 - 248 = 18.7 mm.
    const double wValor = 20, wPerc = Largura - xPerc;

    Band& h = ppGroup1->header();
    h.setName(QStringLiteral("ppGroupHeaderBand1"));
    h.setHeightMm(9.0);
    h.setOutlineTitle(rotulo(h, QStringLiteral("ppLblTituloDespesas"),
                             QStringLiteral("DEMONSTRATIVO DE DESPESAS"), 0, 0, 100, 7, true)
                          .text());
    horizontal(h, QStringLiteral("ppLinhaDespesas1"), 0, 4.0, Largura);
    pplblCodigoObjetoCusto =
        &rotulo(h, QStringLiteral("pplblCodigoObjetoCusto"), QStringLiteral("Código"), 2.38, 4.6,
                9.5, 7, true, false, Qt::AlignRight);
    pplblDescricaoObjetoCusto = &rotulo(h, QStringLiteral("pplblDescricaoObjetoCusto"),
                                        QStringLiteral("Objeto de Custo"), 13.27, 4.6, 74, 7, true);
    ppLblCodigoConta = &rotulo(h, QStringLiteral("ppLblCodigoConta"), QStringLiteral("Código"),
                               89.30, 4.6, 9.5, 7, true, false, Qt::AlignRight);
    ppLblDescricaoConta = &rotulo(h, QStringLiteral("ppLblDescricaoConta"),
                                  QStringLiteral("Conta Contábil"), 100.19, 4.6, 80, 7, true);
    rotulo(h, QStringLiteral("ppLblCredito"), QStringLiteral("Créditos"), xCred, 4.6, wValor, 7,
           true, false, Qt::AlignRight);
    rotulo(h, QStringLiteral("ppLblDebito"), QStringLiteral("Débitos"), xDeb, 4.6, wValor, 7, true,
           false, Qt::AlignRight);
    ppLblValorDespesa = &rotulo(h, QStringLiteral("ppLblValorDespesa"), QStringLiteral("Saldo"),
                                xSaldo, 4.6, wValor, 7, true, false, Qt::AlignRight);
    ppLblPercentualDespesa =
        &rotulo(h, QStringLiteral("ppLblPercentualDespesa"), QStringLiteral("Proporção (%)"), xPerc,
                4.6, wPerc, 7, true, false, Qt::AlignRight);
    horizontal(h, QStringLiteral("ppLinhaDespesas2"), 0, 8.4, Largura);

    ppGroup3->header().setName(QStringLiteral("ppGroupHeaderBand3"));
    // Zero height: the band prints nothing and is there for its beforePrint, which names the
    // outline entry.
    ppGroup3->header().setHeightMm(0);
    ppGroup3->header().beforePrint = [this](Band& banda) { ppGroupHeaderBand3BeforePrint(banda); };

    Band& d = corpo.detail();
    d.setName(QStringLiteral("ppDetailBand2"));
    d.setHeightMm(3.4);
    ppDBTextCodigoObjetoCusto =
        &campo(d, QStringLiteral("ppDBTextCodigoObjetoCusto"), "CODIGO_OBJETO_CUSTO", nullptr, 2.38,
               0.2, 9.5, 7, QString());
    // The cost object's code and description print once per run of equal values rather than on
    // every account.
    ppDBTextCodigoObjetoCusto->setSuppressRepeatedValues(true);
    ppDBTextDescricaoObjetoCusto =
        &campo(d, QStringLiteral("ppDBTextDescricaoObjetoCusto"), "DESCRICAO_OBJETO_CUSTO", nullptr,
               13.27, 0.2, 74, 7, QString(), false, Qt::AlignLeft);
    ppDBTextDescricaoObjetoCusto->setSuppressRepeatedValues(true);
    ppDBTextCodigoConta = &campo(d, QStringLiteral("ppDBTextCodigoConta"), "CODIGO_EMPENHO",
                                 nullptr, 89.30, 0.2, 9.5, 7, QString());
    ppDBTextDescricaoConta = &campo(d, QStringLiteral("ppDBTextDescricaoConta"), "CONTA_CONTABIL",
                                    nullptr, 100.19, 0.2, 80, 7, QString(), false, Qt::AlignLeft);
    // A line of the list opens into its entries: its account and, with the
    // breakdown, its cost object.
    const auto linhaDespesa = [this] {
        ChaveDetalhe chave;
        chave.figura = QStringLiteral("DESPESA");
        chave.porConta = true;
        chave.codigo1 = ppBDEPipeline_DespesaContabil.fieldValue("CODIGO_EMPENHO");
        chave.codigo2 = ppBDEPipeline_DespesaContabil.fieldValue("CODIGO_OBJETO_CUSTO");
        return chave.texto();
    };
    campo(d, QStringLiteral("ppDBTextCredito"), "CREDITO", nullptr, xCred, 0.2, wValor, 7, Moeda)
        .drillKey = linhaDespesa;
    campo(d, QStringLiteral("ppDBTextDebito"), "DEBITO", nullptr, xDeb, 0.2, wValor, 7, Moeda)
        .drillKey = linhaDespesa;
    campo(d, QStringLiteral("ppDBTextSaldo"), "SALDO", nullptr, xSaldo, 0.2, wValor, 7, Moeda)
        .drillKey = linhaDespesa;
    // The account description opens the same entries as the amounts.
    ppDBTextDescricaoConta->drillKey = linhaDespesa;
    // The percentage uses the weight format (three decimals) and has no drill key.
    campo(d, QStringLiteral("ppDBTextPercentual"), "PERCENTUAL", nullptr, xPerc, 0.2, wPerc, 7,
          Peso);

    ppGroupFooterBand3 = &ppGroup3->footer();
    ppGroupFooterBand3->setName(QStringLiteral("ppGroupFooterBand3"));
    ppGroupFooterBand3->setHeightMm(4.23);
    // The subtotal rules start 2 mm into each amount column and stop at its end.
    ppLineCredito = &horizontal(*ppGroupFooterBand3, QStringLiteral("ppLineCredito"), xCred + 2,
                                0.3, wValor - 2);
    ppLineDebito =
        &horizontal(*ppGroupFooterBand3, QStringLiteral("ppLineDebito"), xDeb + 2, 0.3, wValor - 2);
    ppLineValor = &horizontal(*ppGroupFooterBand3, QStringLiteral("ppLineValor"), xSaldo + 2, 0.3,
                              wValor - 2);
    ppLinePercentual = &horizontal(*ppGroupFooterBand3, QStringLiteral("ppLinePercentual"),
                                   xPerc + 2, 0.3, wPerc - 2);
    // Reset by ppGroup3, so each sum covers one cost object only.
    ppDBCalcCreditoObjetoCusto =
        &soma(*ppGroupFooterBand3, QStringLiteral("ppDBCalcCreditoObjetoCusto"), "CREDITO", xCred,
              0.6, wValor, Moeda, ppGroup3);
    ppDBCalcDebitoObjetoCusto =
        &soma(*ppGroupFooterBand3, QStringLiteral("ppDBCalcDebitoObjetoCusto"), "DEBITO", xDeb, 0.6,
              wValor, Moeda, ppGroup3);
    ppDBCalcValorObjetoCusto =
        &soma(*ppGroupFooterBand3, QStringLiteral("ppDBCalcValorObjetoCusto"), "SALDO", xSaldo, 0.6,
              wValor, Moeda, ppGroup3);
    ppDBCalcPercentualObjetoCusto =
        &soma(*ppGroupFooterBand3, QStringLiteral("ppDBCalcPercentualObjetoCusto"), "PERCENTUAL",
              xPerc, 0.6, wPerc, Peso, ppGroup3);
    // Its handler hides the subtotals and their rules when the cost object has a single line.
    ppGroupFooterBand3->beforePrint = [this](Band&) { ppGroupFooterBand3BeforePrint(); };

    ppGroupFooterBand1 = &ppGroup1->footer();
    ppGroupFooterBand1->setName(QStringLiteral("ppGroupFooterBand1"));
    ppGroupFooterBand1->setHeightMm(5.03);
    // The height set just above is replaced by the handler before each print.
    ppGroupFooterBand1->beforePrint = [this](Band&) { ppGroupFooterBand1BeforePrint(); };

    Band& s = corpo.summary();
    s.setName(QStringLiteral("ppSummaryBand1"));
    s.setHeightMm(5.4);
    horizontal(s, QStringLiteral("ppLinhaTotalDespesas1"), 0, 0.3, Largura);
    rotulo(s, QStringLiteral("ppLblTotalDespesa"), QStringLiteral("TOTAL"), 1, 0.8, 20, 7, true);
    soma(s, QStringLiteral("ppDBCalcCredito"), "CREDITO", xCred, 0.8, wValor, Moeda);
    soma(s, QStringLiteral("ppDBCalcDebito"), "DEBITO", xDeb, 0.8, wValor, Moeda);
    // Opens the same total as the statement's expense line.
    soma(s, QStringLiteral("ppDBCalcSaldo"), "SALDO", xSaldo, 0.8, wValor, Moeda).drillKey = [] {
        return QStringLiteral("TOTAL_DESPESAS");
    };
    soma(s, QStringLiteral("ppDBCalcPercentual"), "PERCENTUAL", xPerc, 0.8, wPerc, Peso);
    horizontal(s, QStringLiteral("ppLinhaTotalDespesas2"), 0, 4.6, Largura);
}

void DemonstrativoLayout::montaComparativo()
{
    // The report's summary holds it below the chart, which fills the
    // summary's page: after everything else, on a page of its own (its
    // header starts one), shown only when asked for.
    Band& resumo = ppReport.summary();
    ppSubReportComparativo = &resumo.add<SubReport>(QStringLiteral("ppSubReportComparativo"));
    // Placed in the last 2 mm of the summary (158 to 160 mm), below the chart; this relies on
    // montaGrafico having set the 160 mm height.
    ppSubReportComparativo->setGeometryMm(0, resumo.heightMm() - 2, Largura, 2);
    // Stays hidden until mostraComparativo receives a comparison.
    ppSubReportComparativo->setVisible(false);
    ReportBody& corpo = ppSubReportComparativo->childReport();
    // The field order must match the values each addRow in mostraComparativo gives.
    ppComparativo.setFields(
        {"ROTULO", "SINAL", "ATUAL", "ANTERIOR", "DIFERENCA", "PERCENTUAL", "NEGRITO"});
    corpo.setPipeline(&ppComparativo);

    // Label, sign, then the four figures.
    const double valorW = 40, xAtual = 80, xAnterior = 125, xDiferenca = 170, xPercentual = 215;
    Group& g = corpo.addGroup(QStringLiteral("ppGroupComparativo"));
    g.setReprintHeaderOnNewPage(true);
    Band& h = g.header();
    h.setName(QStringLiteral("ppGroupHeaderBandComparativo"));
    // Starting a new page here keeps the comparison off the chart's page.
    h.setStartsNewPage(true);
    h.setHeightMm(10.2);
    h.setOutlineTitle(rotulo(h, QStringLiteral("ppLblTituloComparativo"),
                             QString::fromUtf8("COMPARATIVO COM O MESMO PERÍODO DO ANO ANTERIOR"),
                             0, 0, 160, 8, true)
                          .text());
    horizontal(h, QStringLiteral("ppLinhaComparativo1"), 0, 4.6, Largura);
    rotulo(h, QStringLiteral("ppLblLinhaComparativo"), QStringLiteral("Linha"), 0.3, 5.3, 70, 8,
           true);
    ppLblPeriodoAtual = &rotulo(h, QStringLiteral("ppLblPeriodoAtual"), QString(), xAtual, 5.3,
                                valorW, 8, true, false, Qt::AlignRight);
    ppLblPeriodoAnterior = &rotulo(h, QStringLiteral("ppLblPeriodoAnterior"), QString(), xAnterior,
                                   5.3, valorW, 8, true, false, Qt::AlignRight);
    rotulo(h, QStringLiteral("ppLblDiferenca"), QString::fromUtf8("Diferença"), xDiferenca, 5.3,
           valorW, 8, true, false, Qt::AlignRight);
    rotulo(h, QStringLiteral("ppLblVariacao"), QString::fromUtf8("Variação (%)"), xPercentual, 5.3,
           valorW, 8, true, false, Qt::AlignRight);
    horizontal(h, QStringLiteral("ppLinhaComparativo2"), 0, 9.6, Largura);

    Band& d = corpo.detail();
    d.setName(QStringLiteral("ppDetailBandComparativo"));
    d.setHeightMm(4.2);
    std::vector<TextItem*> textos = {
        &campo(d, QStringLiteral("ppDBTextRotuloComparativo"), "ROTULO", nullptr, 0.3, 0.4, 70, 8,
               QString(), false, Qt::AlignLeft),
        &campo(d, QStringLiteral("ppDBTextSinalComparativo"), "SINAL", nullptr, 71, 0.4, 6, 8,
               QString(), false, Qt::AlignHCenter),
        &campo(d, QStringLiteral("ppDBTextAtual"), "ATUAL", nullptr, xAtual, 0.4, valorW, 8, Moeda),
        &campo(d, QStringLiteral("ppDBTextAnterior"), "ANTERIOR", nullptr, xAnterior, 0.4, valorW,
               8, Moeda),
        &campo(d, QStringLiteral("ppDBTextDiferenca"), "DIFERENCA", nullptr, xDiferenca, 0.4,
               valorW, 8, Moeda),
        &campo(d, QStringLiteral("ppDBTextPercentual"), "PERCENTUAL", nullptr, xPercentual, 0.4,
               valorW, 8, Moeda),
    };
    // The results in bold, as the statement prints them.
    d.beforePrint = [this, textos](Band&) {
        // Any nonzero NEGRITO on the current row makes the whole line bold; an empty pipeline
        // prints in regular type.
        const bool negrito =
            !ppComparativo.isEmpty() && ppComparativo.fieldValue("NEGRITO").toDouble() != 0;
        for (TextItem* t : textos)
            t->setFont(reportFont(8, negrito));
    };

    Band& s = corpo.summary();
    s.setName(QStringLiteral("ppSummaryBandComparativo"));
    s.setHeightMm(1.2);
    horizontal(s, QStringLiteral("ppLinhaComparativo3"), 0, 0.3, Largura);
}

void DemonstrativoLayout::mostraComparativo(const Comparativo* comparativo)
{
    // Rows of an earlier call are cleared first, so calling again replaces the comparison rather
    // than adding to it.
    ppComparativo.clear();
    ppSubReportComparativo->setVisible(comparativo != nullptr);
    // Reset on each call, so the chart does not keep the previous period of an earlier comparison.
    figuraDoPeriodoAnterior = nullptr;
    if (!comparativo)
        return;
    // The chart shows the previous period beside this one when it has
    // figures (a year without data shows this period alone).
    std::map<std::string, double, std::less<>> anteriores;
    for (const LinhaComparada& l : comparativo->linhas)
        if (l.linha.temValor() && l.anterior)
            anteriores.emplace(l.linha.campo, *l.anterior);
    // When no line has a previous figure the chart shows this period alone.
    if (!anteriores.empty())
        figuraDoPeriodoAnterior = [anteriores](const char* campo) {
            const auto f = anteriores.find(std::string_view(campo));
            // A column absent from the comparison counts as zero, as the current period's missing
            // figures do.
            return f == anteriores.end() ? 0.0 : f->second;
        };
    ppLblPeriodoAtual->setText(comparativo->textoPeriodo);
    ppLblPeriodoAnterior->setText(comparativo->textoPeriodoAnterior);
    auto valor = [](const std::optional<double>& v) {
        return v ? db::Variant::fromDouble(*v) : db::Variant::null();
    };
    // One row per compared line, in the comparison's order; missing figures go in as null so they
    // print blank.
    for (const LinhaComparada& l : comparativo->linhas)
        ppComparativo.addRow({db::Variant::fromString(l.linha.texto().toStdString()),
                              db::Variant::fromString(l.linha.sinal), valor(l.atual),
                              valor(l.anterior), valor(l.diferenca()), valor(l.percentual()),
                              db::Variant::fromInt(l.linha.negrito ? 1 : 0)});
}

void DemonstrativoLayout::montaRodape()
{
    Band& f = ppReport.pageFooter();
    f.setName(QStringLiteral("ppFooterBand1"));
    // 4.5 mm: the rule at 0.2 mm and a line of text at 0.8 mm.
    f.setHeightMm(4.50);
    horizontal(f, QStringLiteral("ppLinhaRodape"), 0, 0.2, Largura);
    rotulo(f, QStringLiteral("ppLblFornecedor"), QStringLiteral("LIRVA Sistemas de Gestão"), 0, 0.8,
           60, 8);
    ppNomeUsuario = &rotulo(f, QStringLiteral("ppNomeUsuario"), QString(), 70, 0.8, 60, 8);
    rotulo(f, QStringLiteral("ppLblEmissao"), QStringLiteral("Emissão:"), 140, 0.8, 14, 8, false,
           false, Qt::AlignRight);
    SystemVariable& emissao =
        f.add<SystemVariable>(QStringLiteral("ppEmissao"), SystemVariable::Kind::PrintDateTime);
    emissao.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    emissao.setGeometryMm(155, 0.8, 30, 3.5);
    emissao.setFont(reportFont(8));
    rotulo(f, QStringLiteral("ppLblPagina"), QStringLiteral("Página:"), Largura - 30, 0.8, 14, 8,
           false, false, Qt::AlignRight);
    SystemVariable& pagina =
        f.add<SystemVariable>(QStringLiteral("ppPagina"), SystemVariable::Kind::PageNumber);
    pagina.setGeometryMm(Largura - 15, 0.8, 15, 3.5);
    pagina.setFont(reportFont(8));
}

void DemonstrativoLayout::ajustaObjetoCusto(bool quebrar)
{
    // Without the breakdown, the cost object's columns and its subtotal footer are hidden.
    pplblCodigoObjetoCusto->setVisible(quebrar);
    pplblDescricaoObjetoCusto->setVisible(quebrar);
    ppDBTextCodigoObjetoCusto->setVisible(quebrar);
    ppDBTextDescricaoObjetoCusto->setVisible(quebrar);
    ppGroupFooterBand3->setVisible(quebrar);

    // The labels move first and the data texts copy their left edge, so both stay in line in
    // either layout.
    ppLblCodigoConta->setLeft(quebrar ? ContaComObjeto : ContaSemObjeto);
    ppLblDescricaoConta->setLeft(quebrar ? DescricaoComObjeto : DescricaoSemObjeto);
    ppDBTextDescricaoConta->setLeft(ppLblDescricaoConta->left());
    ppDBTextCodigoConta->setLeft(ppLblCodigoConta->left());

    myCheckBoxQuebrarObjetoCusto->setChecked(quebrar);
    // Shown on every call; montaDemonstrativo builds it hidden.
    ppGroupHeaderBand2->setVisible(true);
}

void DemonstrativoLayout::ppReportBeforePrint()
{
    // The mark goes up before the fetch: a logo that failed once is not
    // fetched again for this window.
    if (ppImage1->isVisible() && ppImage1->tag() == 0) {
        ppImage1->setTag(1);
        try {
            ppImage1->setPicture(logotipo ? logotipo() : QImage());
        } catch (...) {
            // A failed fetch leaves the image empty and the report still prints.
            ppImage1->clearPicture();
        }
    }

    // The companies of the run, not merely the first one the user may see:
    // a report of company 2 under the name of company 1 would be mislabelled.
    ppEmpresa->setText(
        textoEmpresas(empresasDaExecucao, ppEmpresa->font(), ppEmpresa->geometryMm().width()));
    // Reads as "start a end"; an unset date function leaves its side empty.
    ppDataBase->setText((textoDataInicial ? textoDataInicial() : QString()) +
                        QStringLiteral(" a ") + (textoDataFinal ? textoDataFinal() : QString()));
    ppNomeUsuario->setText(usuario ? usuario() : QString());

    // The document information of the files that keep the report (PDF), in
    // the report's language like its pages.
    DocumentInfo& info = ppReport.documentInfo();
    info.title = ppTitulo->text();
    info.author = ppNomeUsuario->text();
    // Companies are joined in full here, without the shortening applied to the header line.
    info.subject = QString::fromUtf8("Empresa: %1 — Data Base: %2")
                       .arg(empresasDaExecucao.join(QStringLiteral("; ")), ppDataBase->text());
    // The keywords are the title, two fixed codes, each company and, with the breakdown, "Objeto
    // de Custo".
    QStringList palavras{ppTitulo->text(), QStringLiteral("DRE"), QStringLiteral("CTB003")};
    palavras += empresasDaExecucao;
    if (myCheckBoxQuebrarObjetoCusto->isChecked())
        palavras << QStringLiteral("Objeto de Custo");
    info.keywords = palavras.join(QStringLiteral("; "));
    info.language = QStringLiteral("pt-BR");
}

QString DemonstrativoLayout::textoEmpresas(const QStringList& nomes, const QFont& fonte,
                                           double larguraMm)
{
    const QString separador = QStringLiteral("; ");
    const QString todas = nomes.join(separador);
    // A single name, or all names that fit, print in full even if one name alone is wider than the
    // box.
    if (nomes.size() < 2 || textWidthMm(fonte, todas) <= larguraMm)
        return todas;
    // As many names as fit before the count of the others; at least one.
    QString texto;
    // Drops names from the end one at a time: with A, B and C too wide, it tries "A; B e mais 1
    // empresa", then "A e mais 2 empresas", and keeps the last try even if it is still too wide.
    for (qsizetype mostradas = nomes.size() - 1; mostradas >= 1; --mostradas) {
        const qsizetype outras = nomes.size() - mostradas;
        const QString inicio = nomes.first(mostradas).join(separador);
        texto = outras == 1 ? QCoreApplication::translate("lirva::reports::DemonstrativoLayout",
                                                          "%1 e mais 1 empresa")
                                  .arg(inicio)
                            : QCoreApplication::translate("lirva::reports::DemonstrativoLayout",
                                                          "%1 e mais %2 empresas")
                                  .arg(inicio)
                                  .arg(outras);
        if (textWidthMm(fonte, texto) <= larguraMm)
            break;
    }
    return texto;
}

void DemonstrativoLayout::ppGroupHeaderBand3BeforePrint(Band& banda)
{
    // With the breakdown, each cost object is an entry of the PDF's outline
    // under the expense list, named by its code and description as printed.
    QString titulo;
    const Pipeline& p = ppBDEPipeline_DespesaContabil;
    // Without the breakdown, or with no rows, the title stays empty.
    if (myCheckBoxQuebrarObjetoCusto->isChecked() && !p.isEmpty()) {
        const FormatLocale local = FormatLocale::current();
        const QString codigo = formatValue(p.fieldValue("CODIGO_OBJETO_CUSTO"), QString(), local);
        const QString descricao =
            formatValue(p.fieldValue("DESCRICAO_OBJETO_CUSTO"), QString(), local);
        // The dash appears only when both code and description are present; otherwise whichever
        // one exists is used alone.
        titulo = codigo.isEmpty() || descricao.isEmpty()
                     ? codigo + descricao
                     : codigo + QStringLiteral(" - ") + descricao;
    }
    // Level 1 puts the cost object beneath the expense list's entry.
    banda.setOutlineTitle(titulo, 1);
}

void DemonstrativoLayout::ppGroupFooterBand1BeforePrint()
{
    // The band carries nothing: its height is the space between the list's
    // last line and its total.
    ppGroupFooterBand1->setHeight(0.1979);
    const Pipeline& p = ppBDEPipeline_DespesaContabil;
    // When the current row's LINHA_OBJETO_CUSTO is 1, the gap shrinks to about 1.68 mm.
    if (!p.isEmpty() && p.fieldValue("LINHA_OBJETO_CUSTO").toDouble() == 1)
        ppGroupFooterBand1->setHeight(0.065966666);
}

void DemonstrativoLayout::ppGroupFooterBand3BeforePrint()
{
    // The lines of the cost object that ends on the current row: a subtotal
    // of a single line would only repeat it. The line numbers of a cost
    // object come in no fixed order, so all its lines are looked at.
    Pipeline& p = ppBDEPipeline_DespesaContabil;
    bool variasLinhas = false;
    // currentRow below zero means no row is current, so the subtotals stay hidden.
    if (!p.isEmpty() && p.currentRow() >= 0) {
        const int atual = p.currentRow();
        const int codigo = p.fieldIndex("CODIGO_OBJETO_CUSTO");
        const int linha = p.fieldIndex("LINHA_OBJETO_CUSTO");
        const db::Variant objeto = p.value(codigo);
        // Example: cost object X on rows 7 and 8 with row 8 current: row 8 has line number 1, row
        // 7 is still X and earlier, so there are several lines. If row 7 is another object, the
        // loop stops and the subtotal is hidden.
        for (int r = atual; r >= 0; --r) {
            p.setCurrentRow(r);
            if (!(p.value(codigo) == objeto))
                break;
            if (p.value(linha).toDouble() > 1 || r < atual) {
                variasLinhas = true;
                break;
            }
        }
        // The current row is restored because other items in the band read the pipeline's current
        // row.
        p.setCurrentRow(atual);
    }
    // The four sums and their rules are shown or hidden together.
    for (ReportItem* item : std::initializer_list<ReportItem*>{
             ppDBCalcValorObjetoCusto, ppDBCalcPercentualObjetoCusto, ppDBCalcCreditoObjetoCusto,
             ppDBCalcDebitoObjetoCusto, ppLineCredito, ppLineDebito, ppLineValor, ppLinePercentual})
        item->setVisible(variasLinhas);
}

} // namespace lirva::reports
