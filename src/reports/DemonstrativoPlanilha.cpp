#include "reports/DemonstrativoPlanilha.h"

#include "lookup/TextosPesquisa.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"
#include "platform/xlsx/WorkbookFile.h"
#include "reports/DemonstrativoComparativo.h"
#include "reports/DemonstrativoLayout.h"
#include "reports/LinhasDemonstrativo.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lirva::reports {

namespace {

using xlsx::WorkbookFile;

// The expense list's balance column.
constexpr int kColunaSaldo = 6;

// "A1"-style name of a cell, from 0-based row and column.
std::string celula(int linha, int coluna)
{
    std::string letras;
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.insert(letras.begin(), char('A' + (c - 1) % 26));
    return letras + std::to_string(linha + 1);
}

int coluna(db::Query& q, const char* nome)
{
    db::Field* f = q.findField(nome);
    if (!f)
        throw db::DatabaseError(std::string("Field '") + nome + "' not found");
    return f->index();
}

double numero(db::Query& q, int linha, const char* nome)
{
    if (linha >= q.recordCount())
        return 0.0;
    return q.valueAt(linha, coluna(q, nome)).toDouble();
}

// Binary fractions leave a trace in sums (16466.00000000001): the figures
// carry at most five decimals (the percentages), so a value is rounded to
// six, which leaves every real digit in place.
double semRuido(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e9)
        return v;
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0.0 ? 0.0 : r;
}

bool inteiro(double v)
{
    return std::isfinite(v) && v == std::trunc(v);
}

class Escritor
{
public:
    Escritor(WorkbookFile& livro, int folha) : m_livro(livro), m_folha(folha)
    {
        negrito = livro.addFormat({}, true);
        moeda = livro.addFormat("#,##0.00");
        moedaNegrito = livro.addFormat("#,##0.00", true);
        quantidade = livro.addFormat("#,##0");
        quantidadeNegrito = livro.addFormat("#,##0", true);
        // Quantities of goods sold by weight or volume have fractions.
        quantidadeFracao = livro.addFormat("#,##0.000");
        quantidadeFracaoNegrito = livro.addFormat("#,##0.000", true);
        peso = livro.addFormat("#,##0.000");
        pesoNegrito = livro.addFormat("#,##0.000", true);
    }
    int linha = 0;
    // A rehearsal: the rows advance, nothing is written (to learn where a
    // later part of the sheet lands).
    bool ensaio = false;
    void texto(int col, const std::string& t, int fmt = -1)
    {
        if (!ensaio)
            m_livro.writeString(m_folha, linha, col, t, fmt);
    }
    void numero(int col, double v, int fmt)
    {
        if (!ensaio)
            m_livro.writeNumber(m_folha, linha, col, semRuido(v), fmt);
    }
    // A formula over cells of this sheet, stored with its result.
    void formula(int col, const std::string& f, double resultado, int fmt)
    {
        if (!ensaio)
            m_livro.writeFormula(m_folha, linha, col, f, semRuido(resultado), fmt);
    }
    // A formula whose stored result is a blank cell.
    void formulaEmBranco(int col, const std::string& f, int fmt)
    {
        if (!ensaio)
            m_livro.writeFormula(m_folha, linha, col, f, std::string(), fmt);
    }
    // SUM over the rows `faixas` (first, last pairs) of a column, stored
    // with `resultado`; a list without rows gives 0.
    void soma(int col, const std::vector<std::pair<int, int>>& faixas, double resultado, int fmt)
    {
        std::string formula;
        for (const auto& [de, ate] : faixas) {
            if (ate < de)
                continue;
            formula += formula.empty() ? "=SUM(" : ",";
            formula += celula(de, col) + ":" + celula(ate, col);
        }
        if (formula.empty()) {
            numero(col, 0.0, fmt);
            return;
        }
        this->formula(col, formula + ")", resultado, fmt);
    }

    int negrito, moeda, moedaNegrito, quantidade, quantidadeNegrito, quantidadeFracao,
        quantidadeFracaoNegrito, peso, pesoNegrito;

private:
    WorkbookFile& m_livro;
    int m_folha;
};

void escreveCabecalho(Escritor& e, const PlanilhaDemonstrativo& dados)
{
    DemonstrativoLayout& layout = dados.layout;
    db::Query& empresa = layout.consultas.Q_Empresa;
    e.texto(0, "Demonstrativo do Resultado do Exercício", e.negrito);
    e.texto(4, "CTB003", e.negrito);
    ++e.linha;
    e.texto(0, "Empresa:", e.negrito);
    if (empresa.active() && !empresa.isEmpty())
        e.texto(1, empresa.fieldByName("razao_social").asString());
    ++e.linha;
    e.texto(0, "Data Base:", e.negrito);
    e.texto(1,
            ((layout.textoDataInicial ? layout.textoDataInicial() : QString()) +
             QStringLiteral(" a ") + (layout.textoDataFinal ? layout.textoDataFinal() : QString()))
                .toStdString());
    ++e.linha;
    e.texto(0, "Quebrar por Objeto de Custo", e.negrito);
    // The answer in the user's language; the captions stay as printed.
    e.texto(1, QCoreApplication::translate("lirva::reports::DemonstrativoPlanilha",
                                           dados.quebrarObjetoCusto ? "Sim" : "Não")
                   .toStdString());
    e.linha += 2;
}

// "RECEITAS_VENDAS-DEVOLUCAO_VENDAS" with each field replaced by its cell.
std::string formulaDaSoma(const std::string& soma, const std::map<std::string, int>& linhas)
{
    std::string formula = "=";
    std::string campo;
    auto fecha = [&] {
        if (campo.empty())
            return;
        const auto it = linhas.find(campo);
        if (it == linhas.end())
            throw db::DatabaseError("The statement line " + campo + " is not on the sheet");
        formula += celula(it->second, 1);
        campo.clear();
    };
    for (char c : soma) {
        if (c == '+' || c == '-') {
            fecha();
            formula += c;
        } else {
            campo += c;
        }
    }
    fecha();
    return formula;
}

// totalDespesas: the row of the expense list's total, whose balance the
// statement's expense line repeats. Returns the row of each figure by field
// (the expenses as VALOR_TOTAL, the net profit as LUCRO_LIQUIDO).
std::map<std::string, int> escreveDemonstrativo(Escritor& e, const PlanilhaDemonstrativo& dados,
                                                int totalDespesas)
{
    const auto& c = dados.layout.consultas;
    std::map<std::string, int> linhas; // field -> row of its figure
    auto escreve = [&](const LinhaDemonstrativo& l) {
        // The cell holds the label's words, without the printed padding.
        e.texto(0, l.texto().toStdString(), l.negrito ? e.negrito : -1);
        const double valor = numero(c.Qr_LucroBrutoAtualizado, 0, l.campo);
        const int formato = l.negrito ? e.moedaNegrito : e.moeda;
        if (l.soma)
            e.formula(1, formulaDaSoma(l.soma, linhas), valor, formato);
        else
            e.numero(1, valor, formato);
        if (*l.sinal)
            e.texto(2, l.sinal);
        linhas[l.campo] = e.linha;
        ++e.linha;
    };
    for (const SecaoDemonstrativo& secao : secoesDoDemonstrativo()) {
        for (const LinhaDemonstrativo& l : secao.linhas)
            escreve(l);
        escreve(secao.resultado);
        ++e.linha;
    }
    const auto& finais = finaisDoDemonstrativo();
    const LinhaDemonstrativo &totalDespesa = finais[0], &nota = finais[1],
                             &lucroLiquido = finais[2], &percentual = finais[3];
    e.texto(0, totalDespesa.texto().toStdString(), e.negrito);
    e.formula(1, "=" + celula(totalDespesas, kColunaSaldo),
              numero(c.Qr_DespesaContabil, 0, totalDespesa.campo), e.moedaNegrito);
    const int despesas = e.linha;
    ++e.linha;
    e.texto(0, nota.texto().toStdString());
    ++e.linha;
    // Net profit: the updated gross profit plus the expenses (negative).
    e.texto(0, lucroLiquido.texto().toStdString(), e.negrito);
    const int lucro = e.linha;
    e.formula(1, "=" + celula(linhas.at("LUCRO_BRUTO_ATUALIZADO"), 1) + "+" + celula(despesas, 1),
              numero(c.Qr_LucroLiquido, 0, lucroLiquido.campo), e.moedaNegrito);
    ++e.linha;
    // Its share of the sales, 0 without sales.
    e.texto(0, percentual.texto().toStdString(), e.negrito);
    const std::string vendas = celula(linhas.at("RECEITAS_VENDAS"), 1);
    e.formula(1, "=IF(" + vendas + "<>0," + celula(lucro, 1) + "/" + vendas + "*100,0)",
              numero(c.Qr_LucroLiquido, 0, percentual.campo), e.moedaNegrito);
    e.linha += 2;
    linhas["VALOR_TOTAL"] = despesas;
    linhas["LUCRO_LIQUIDO"] = lucro;
    return linhas;
}

const char* const kTitulosDoGrafico[] = {
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Etapa"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Valor"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "De"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Até"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Base acima de zero"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Base abaixo de zero"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Aumento"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Aumento abaixo de zero"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Redução"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Redução abaixo de zero"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Total"),
    QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Total abaixo de zero"),
};

std::string trPlanilha(const char* texto)
{
    return QCoreApplication::translate("lirva::reports::DemonstrativoPlanilha", texto)
        .toStdString();
}

// The rows of a step table's first and last step.
struct TabelaDoGrafico
{
    int primeira;
    int ultima;
};

// A period's waterfall as a table of its bars: under `titulo`, one row per
// step with its value as `formulas` gives it (a reference to the figure's
// cell) and the bars as formulas over the steps, so the chart follows an
// edited figure. `figuras` are the stored results, for readers that do not
// calculate. Stacked columns draw a floating bar on an invisible base;
// since they stack values above zero upwards and below zero downwards
// apart, each bar is split at zero into a part above (on the base above)
// and a part below (under the base below).
TabelaDoGrafico
escreveTabelaDoGrafico(Escritor& e, const std::string& titulo,
                       const std::vector<DemonstrativoLayout::PassoDoGrafico>& passos,
                       const std::vector<std::string>& formulas,
                       const std::vector<report::WaterfallStep>& figuras)
{
    const auto barras = report::waterfallBars(figuras, {});
    e.texto(0, titulo, e.negrito);
    ++e.linha;
    for (int col = 0; col < 12; ++col)
        e.texto(col, trPlanilha(kTitulosDoGrafico[col]), e.negrito);
    ++e.linha;

    const int primeira = e.linha;
    for (std::size_t i = 0; i < passos.size(); ++i) {
        const auto& p = passos[i];
        const auto& b = barras[i];
        const int r = e.linha;
        const std::string valor = celula(r, 1), de = celula(r, 2), ate = celula(r, 3);
        e.texto(0, p.titulo.toStdString());
        e.formula(1, formulas[i], b.value, e.moeda);
        if (p.total) {
            e.numero(2, 0.0, e.moeda);
            e.formula(3, "=" + valor, b.to, e.moeda);
        } else {
            // A first step that is no total starts from zero.
            if (r == primeira)
                e.numero(2, 0.0, e.moeda);
            else
                e.formula(2, "=" + celula(r - 1, 3), b.from, e.moeda);
            e.formula(3, "=" + de + "+" + valor, b.to, e.moeda);
        }
        const double baixo = std::min(b.from, b.to), alto = std::max(b.from, b.to);
        const std::string minimo = "MIN(" + de + "," + ate + ")",
                          maximo = "MAX(" + de + "," + ate + ")";
        e.formula(4, "=MAX(" + minimo + ",0)", std::max(baixo, 0.0), e.moeda);
        e.formula(5, "=MIN(" + maximo + ",0)", std::min(alto, 0.0), e.moeda);
        const std::string acima = "MAX(" + maximo + ",0)-MAX(" + minimo + ",0)";
        const std::string abaixo = "MIN(" + minimo + ",0)-MIN(" + maximo + ",0)";
        const double acimaV = std::max(alto, 0.0) - std::max(baixo, 0.0);
        const double abaixoV = std::min(baixo, 0.0) - std::min(alto, 0.0);
        // Rise, fall and total columns: only the bar's own kind has height;
        // a step is a rise or a fall by its sign as the cell now holds it.
        for (int tipo = 0; tipo < 3; ++tipo) {
            const bool desteTipo =
                tipo == 2 ? p.total : !p.total && ((tipo == 0) == (b.value >= 0));
            const int col = 6 + 2 * tipo;
            if (tipo == 2 ? !p.total : p.total) {
                // Never this kind: no height, whatever the figure.
                e.numero(col, 0.0, e.moeda);
                e.numero(col + 1, 0.0, e.moeda);
                continue;
            }
            const std::string condicao = valor + (tipo == 0 ? ">=0" : "<0");
            const auto parte = [&](const std::string& f) {
                return p.total ? "=" + f : "=IF(" + condicao + "," + f + ",0)";
            };
            e.formula(col, parte(acima), desteTipo ? acimaV : 0.0, e.moeda);
            e.formula(col + 1, parte(abaixo), desteTipo ? abaixoV : 0.0, e.moeda);
        }
        ++e.linha;
    }
    const int ultima = e.linha - 1;
    ++e.linha;
    return {primeira, ultima};
}

// The waterfall chart over a step table's columns.
WorkbookFile::StackedColumnChart graficoDaTabela(const TabelaDoGrafico& t, std::string titulo)
{
    // "=Demonstrativo!$B$40:$B$55": the column's cells of the steps.
    const auto faixa = [&](int col) {
        std::string letras = celula(0, col);
        letras.pop_back();
        return "=Demonstrativo!$" + letras + "$" + std::to_string(t.primeira + 1) + ":$" + letras +
               "$" + std::to_string(t.ultima + 1);
    };
    WorkbookFile::StackedColumnChart grafico;
    grafico.title = std::move(titulo);
    grafico.categories = faixa(0);
    grafico.axisFormat = "#,##0";
    const std::uint32_t subida = 0x2E8B57, queda = 0xC0392B, total = 0x2962A3;
    // The values on the bars: a fall printed with its minus sign, whichever
    // side of zero it stands; a part of no height unlabelled.
    const std::string comSinal = "#,##0.00;-#,##0.00;;", semSinal = "#,##0.00;#,##0.00;;",
                      negativo = "-#,##0.00;-#,##0.00;;";
    const auto serie = [&](int col, std::optional<std::uint32_t> cor, const std::string& formato,
                           bool legenda) {
        return WorkbookFile::ChartSeries{trPlanilha(kTitulosDoGrafico[col]), faixa(col), cor,
                                         formato, legenda};
    };
    grafico.series = {
        serie(4, std::nullopt, {}, false), serie(5, std::nullopt, {}, false),
        serie(6, subida, comSinal, true),  serie(7, subida, semSinal, false),
        serie(8, queda, negativo, true),   serie(9, queda, negativo, false),
        serie(10, total, comSinal, true),  serie(11, total, comSinal, false),
    };
    return grafico;
}

// The stored figures of the steps, as the printed chart takes them.
std::vector<report::WaterfallStep>
figurasDosPassos(const std::vector<DemonstrativoLayout::PassoDoGrafico>& passos,
                 const std::function<double(const char*)>& figura)
{
    std::vector<report::WaterfallStep> figuras;
    for (const auto& p : passos)
        figuras.push_back({p.titulo, p.sinal * figura(p.campo), p.total});
    return figuras;
}

// "=B12", "=-Comparativo!C9": a step's value from its figure's cell.
std::string formulaDoPasso(const DemonstrativoLayout::PassoDoGrafico& p, const std::string& celula)
{
    return std::string(p.sinal < 0 ? "=-" : "=") + celula;
}

// The lowest and highest point the bars of a period reach, zero included.
std::pair<double, double> alcance(const std::vector<report::WaterfallStep>& figuras)
{
    double baixo = 0.0, alto = 0.0;
    for (const auto& b : report::waterfallBars(figuras, {})) {
        baixo = std::min({baixo, b.from, b.to});
        alto = std::max({alto, b.from, b.to});
    }
    return {baixo, alto};
}

// The row of the "Comparativo" worksheet where its first line stands.
constexpr int kPrimeiraLinhaComparada = 3;

// The statement as a waterfall chart beside it, over a table of its bars
// below the lists, each step referring to the statement's cell. With the
// comparison, the previous year's chart stands beside it on the same value
// axis, over a table of its own whose steps refer to the previous year's
// figures on the worksheet "Comparativo"; a previous year without figures
// has no chart (rather than one of zeros).
void escreveGrafico(Escritor& e, WorkbookFile& livro, int folha,
                    const std::map<std::string, int>& linhas, const PlanilhaDemonstrativo& dados,
                    int linhaDoGrafico)
{
    const auto passos = DemonstrativoLayout::passosDoGrafico();
    const auto& c = dados.layout.consultas;
    const auto figuras = figurasDosPassos(passos, [&](const char* campo) {
        const std::string_view nome(campo);
        db::Query& q = nome == "VALOR_TOTAL"     ? c.Qr_DespesaContabil
                       : nome == "LUCRO_LIQUIDO" ? c.Qr_LucroLiquido
                                                 : c.Qr_LucroBrutoAtualizado;
        return numero(q, 0, campo);
    });
    std::vector<std::string> formulas;
    for (const auto& p : passos) {
        const auto it = linhas.find(p.campo);
        if (it == linhas.end())
            throw db::DatabaseError(std::string("The statement line ") + p.campo +
                                    " is not on the sheet");
        formulas.push_back(formulaDoPasso(p, celula(it->second, 1)));
    }
    const auto tabela =
        escreveTabelaDoGrafico(e,
                               trPlanilha(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha",
                                                            "Gráfico do resultado: as barras")),
                               passos, formulas, figuras);
    const std::string titulo =
        QCoreApplication::translate("lirva::reports::DemonstrativoLayout", "Resultado em cascata")
            .toStdString();
    auto grafico = graficoDaTabela(tabela, titulo);

    // The previous year's steps: each from its line's row on "Comparativo".
    // As on the printed chart, a year with some figures draws a missing
    // one (a statement without rows) as zero, as the blank cell reads; a
    // year without any has no chart.
    const Comparativo* comparativo = dados.comparativo;
    const bool comAnterior =
        comparativo && std::any_of(comparativo->linhas.begin(), comparativo->linhas.end(),
                                   [](const LinhaComparada& l) { return l.anterior.has_value(); });
    if (!comAnterior) {
        livro.insertChart(folha, linhaDoGrafico, 3, grafico);
        return;
    }
    std::vector<std::string> formulasAnteriores;
    std::map<std::string, double, std::less<>> anteriores;
    for (const auto& p : passos) {
        const auto& ls = comparativo->linhas;
        const auto l = std::find_if(ls.begin(), ls.end(), [&](const LinhaComparada& l) {
            return std::string_view(l.linha.campo) == p.campo;
        });
        if (l == ls.end())
            throw db::DatabaseError(std::string("The statement line ") + p.campo +
                                    " is not in the comparison");
        anteriores.emplace(p.campo, l->anterior.value_or(0.0));
        const int linha = kPrimeiraLinhaComparada + int(l - ls.begin());
        formulasAnteriores.push_back(formulaDoPasso(p, "Comparativo!" + celula(linha, 2)));
    }
    const auto figurasAnteriores =
        figurasDosPassos(passos, [&](const char* campo) { return anteriores.find(campo)->second; });
    const auto tabelaAnterior = escreveTabelaDoGrafico(
        e,
        trPlanilha(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha",
                                     "Gráfico do período anterior: as barras")),
        passos, formulasAnteriores, figurasAnteriores);
    auto graficoAnterior = graficoDaTabela(
        tabelaAnterior,
        trPlanilha(QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoPlanilha", "Período anterior")) +
            ": " + comparativo->textoPeriodoAnterior.toStdString());
    grafico.title += ": " + comparativo->textoPeriodo.toStdString();
    // One scale for both, so that bars of the same height mean the same.
    const auto [baixo, alto] = alcance(figuras);
    const auto [baixoAnterior, altoAnterior] = alcance(figurasAnteriores);
    const auto eixo =
        report::chartAxis(std::min(baixo, baixoAnterior), std::max(alto, altoAnterior), 0.08);
    for (auto* g : {&grafico, &graficoAnterior}) {
        g->axisMinimum = eixo.minimum;
        g->axisMaximum = eixo.maximum;
        g->axisStep = eixo.step;
    }
    livro.insertChart(folha, linhaDoGrafico, 3, grafico);
    // Beside it: the chart is wider than the statement's column D and the
    // six columns after it.
    livro.insertChart(folha, linhaDoGrafico, 10, graficoAnterior);
}

void escreveFamilias(Escritor& e, db::Query& q)
{
    struct Medida
    {
        const char* campo;
        int formato;
        int formatoTotal;
    };
    const char* const blocos[] = {"Estoque Inicial", "Compras", "Vendas", "Estoque Final"};
    // Quantity, weight and value of each block; the closing-stock quantity
    // prints in the number's plain form.
    const std::vector<Medida> medidas = {
        {"QUANTIDADE_ESTOQUE_INICIAL", e.quantidade, e.quantidadeNegrito},
        {"PESO_ESTOQUE_INICIAL", e.peso, e.pesoNegrito},
        {"VALOR_ESTOQUE_INICIAL", e.moeda, e.moedaNegrito},
        {"COMPRA_QUANTIDADE", e.quantidade, e.quantidadeNegrito},
        {"COMPRA_PESO", e.peso, e.pesoNegrito},
        {"COMPRA_VALOR", e.moeda, e.moedaNegrito},
        {"VENDA_QUANTIDADE", e.quantidade, e.quantidadeNegrito},
        {"VENDA_PESO", e.peso, e.pesoNegrito},
        {"VENDA_VALOR", e.moeda, e.moedaNegrito},
        {"QUANTIDADE_ESTOQUE_FINAL", -1, e.quantidadeNegrito},
        {"PESO_ESTOQUE_FINAL", e.peso, e.pesoNegrito},
        {"VALOR_ESTOQUE_FINAL", e.moeda, e.moedaNegrito},
    };
    e.texto(0, "DEMONSTRATIVO POR FAMILIA E GRUPO", e.negrito);
    ++e.linha;
    e.texto(0, "Grupos", e.negrito);
    for (int b = 0; b < 4; ++b)
        e.texto(3 + 3 * b, blocos[b], e.negrito);
    ++e.linha;
    e.texto(0, "Fam", e.negrito);
    e.texto(1, "Grupo", e.negrito);
    e.texto(2, "Nome do Grupo", e.negrito);
    for (int b = 0; b < 4; ++b) {
        e.texto(3 + 3 * b, "Qtd", e.negrito);
        e.texto(4 + 3 * b, "Peso", e.negrito);
        e.texto(5 + 3 * b, "Valor", e.negrito);
    }
    ++e.linha;

    // A quantity with a fraction shows it.
    auto formatoDe = [&e](int formato, double v) {
        if (inteiro(semRuido(v)))
            return formato;
        if (formato == e.quantidade)
            return e.quantidadeFracao;
        if (formato == e.quantidadeNegrito)
            return e.quantidadeFracaoNegrito;
        return formato;
    };
    std::vector<int> colunas;
    for (const Medida& m : medidas)
        colunas.push_back(coluna(q, m.campo));
    const int familia = coluna(q, "CODIGO_FAMILIA");
    const int grupo = coluna(q, "CODIGO_GRUPO");
    const int nome = coluna(q, "NOME_GRUPO");
    std::vector<double> totais(medidas.size(), 0.0);
    const int primeira = e.linha;
    for (int r = 0; r < q.recordCount(); ++r) {
        for (const auto& [col, campo] : {std::pair{0, familia}, {1, grupo}, {2, nome}}) {
            const db::Variant& v = q.valueAt(r, campo);
            if (v.isIntegral() || v.isFloating())
                e.numero(col, v.toDouble(), -1);
            else if (!v.isEmptyOrNull())
                e.texto(col, v.isText() ? v.text() : db::variantText(v));
        }
        for (std::size_t m = 0; m < medidas.size(); ++m) {
            const double v = q.valueAt(r, colunas[m]).toDouble();
            totais[m] += v;
            e.numero(3 + int(m), v, formatoDe(medidas[m].formato, v));
        }
        ++e.linha;
    }
    const int ultima = e.linha - 1;
    e.texto(0, "TOTAL", e.negrito);
    for (std::size_t m = 0; m < medidas.size(); ++m)
        e.soma(3 + int(m), {{primeira, ultima}}, totais[m],
               formatoDe(medidas[m].formatoTotal, totais[m]));
    e.linha += 2;
}

// Writes the expense list; returns the row of its total.
int escreveDespesas(Escritor& e, db::Query& q, bool quebrar)
{
    e.texto(0, "DEMONSTRATIVO DE DESPESAS", e.negrito);
    ++e.linha;
    if (quebrar) {
        e.texto(0, "Código", e.negrito);
        e.texto(1, "Objeto de Custo", e.negrito);
    }
    e.texto(2, "Código", e.negrito);
    e.texto(3, "Conta Contábil", e.negrito);
    const char* const valores[] = {"CREDITO", "DEBITO", "SALDO", "PERCENTUAL"};
    const char* const titulos[] = {"Créditos", "Débitos", "Saldo", "Proporção (%)"};
    for (int i = 0; i < 4; ++i)
        e.texto(4 + i, titulos[i], e.negrito);
    ++e.linha;

    const int objeto = coluna(q, "CODIGO_OBJETO_CUSTO");
    const int descricaoObjeto = coluna(q, "DESCRICAO_OBJETO_CUSTO");
    const int linhaObjeto = coluna(q, "LINHA_OBJETO_CUSTO");
    const int conta = coluna(q, "CODIGO_EMPENHO");
    const int descricaoConta = coluna(q, "CONTA_CONTABIL");
    int colunasValor[4];
    for (int i = 0; i < 4; ++i)
        colunasValor[i] = coluna(q, valores[i]);
    auto formato = [&e](int i, bool negrito) {
        if (i == 3)
            return negrito ? e.pesoNegrito : e.peso;
        return negrito ? e.moedaNegrito : e.moeda;
    };
    auto escreveValor = [&e](int col, const db::Variant& v) {
        if (v.isIntegral() || v.isFloating())
            e.numero(col, v.toDouble(), -1);
        else if (!v.isEmptyOrNull())
            e.texto(col, v.isText() ? v.text() : db::variantText(v));
    };

    std::vector<std::pair<int, int>> faixas; // the detail rows, subtotals left out
    double total[4] = {0, 0, 0, 0};
    int r = 0;
    while (r < q.recordCount()) {
        // One cost object: the rows up to the next change of its code.
        int fim = r + 1;
        if (quebrar)
            while (fim < q.recordCount() && q.valueAt(fim, objeto) == q.valueAt(r, objeto))
                ++fim;
        else
            fim = q.recordCount();
        const int primeira = e.linha;
        double subtotal[4] = {0, 0, 0, 0};
        bool variasLinhas = fim - r > 1;
        for (int i = r; i < fim; ++i) {
            if (quebrar) {
                escreveValor(0, q.valueAt(i, objeto));
                escreveValor(1, q.valueAt(i, descricaoObjeto));
            }
            escreveValor(2, q.valueAt(i, conta));
            escreveValor(3, q.valueAt(i, descricaoConta));
            for (int c = 0; c < 4; ++c) {
                const double v = q.valueAt(i, colunasValor[c]).toDouble();
                subtotal[c] += v;
                total[c] += v;
                e.numero(4 + c, v, formato(c, false));
            }
            variasLinhas = variasLinhas || q.valueAt(i, linhaObjeto).toDouble() > 1;
            ++e.linha;
        }
        // Rows that follow on without a subtotal between make one range.
        if (!faixas.empty() && faixas.back().second + 1 == primeira)
            faixas.back().second = e.linha - 1;
        else
            faixas.push_back({primeira, e.linha - 1});
        // A cost object of several lines closes with its subtotal, as printed.
        if (quebrar && variasLinhas) {
            e.texto(3, "Subtotal", e.negrito);
            for (int c = 0; c < 4; ++c)
                e.soma(4 + c, {{primeira, e.linha - 1}}, subtotal[c], formato(c, true));
            ++e.linha;
        }
        r = fim;
    }
    e.texto(0, "TOTAL", e.negrito);
    const int linhaTotal = e.linha;
    for (int c = 0; c < 4; ++c)
        e.soma(4 + c, faixas, total[c], formato(c, true));
    ++e.linha;
    return linhaTotal;
}

// The comparison with the same period a year earlier: per line the two
// figures (the previous one blank without data), the difference and its
// percentage as formulas over the row, blank where a figure is missing or,
// for the percentage, the previous one is zero.
void escreveComparativo(WorkbookFile& livro, const Comparativo& c)
{
    const int folha = livro.addWorksheet("Comparativo");
    Escritor e(livro, folha);
    e.texto(0, "Comparativo com o mesmo período do ano anterior", e.negrito);
    e.linha += 2;
    e.texto(0, "Linha", e.negrito);
    e.texto(1, c.textoPeriodo.toStdString(), e.negrito);
    e.texto(2, c.textoPeriodoAnterior.toStdString(), e.negrito);
    e.texto(3, "Diferença", e.negrito);
    e.texto(4, "Variação (%)", e.negrito);
    e.linha = kPrimeiraLinhaComparada;
    for (const LinhaComparada& l : c.linhas) {
        const int moeda = l.linha.negrito ? e.moedaNegrito : e.moeda;
        e.texto(0, l.linha.texto().toStdString(), l.linha.negrito ? e.negrito : -1);
        if (l.atual)
            e.numero(1, *l.atual, moeda);
        if (l.anterior)
            e.numero(2, *l.anterior, moeda);
        const std::string atual = celula(e.linha, 1), anterior = celula(e.linha, 2);
        const std::string faltaUm = "OR(" + atual + "=\"\"," + anterior + "=\"\")";
        const std::string diferenca = "=IF(" + faltaUm + ",\"\"," + atual + "-" + anterior + ")";
        const std::string percentual = "=IF(OR(" + atual + "=\"\"," + anterior + "=\"\"," +
                                       anterior + "=0),\"\",(" + atual + "-" + anterior + ")/ABS(" +
                                       anterior + ")*100)";
        if (const auto d = l.diferenca())
            e.formula(3, diferenca, *d, moeda);
        else
            e.formulaEmBranco(3, diferenca, moeda);
        if (const auto p = l.percentual())
            e.formula(4, percentual, *p, moeda);
        else
            e.formulaEmBranco(4, percentual, moeda);
        ++e.linha;
    }
    livro.freezePanes(folha, 3, 1);
    livro.setLandscape(folha);
    livro.setColumnWidth(folha, 0, 0, 36);
    livro.setColumnWidth(folha, 1, 2, 24);
    livro.setColumnWidth(folha, 3, 4, 16);
}

// The caption of a statement's column: its name as words, with the accents
// of the words that carry them ("DESCRICAO_OBJETO_CUSTO" reads "Descrição
// objeto custo"), as the lookups title their columns.
std::string legendaDoCampo(const std::string& nome)
{
    return lirva::lookup::nomeEmPalavras(QString::fromStdString(nome)).toStdString();
}

// The report's format for a statement's column, by what its name says it
// holds; codes and counts keep the plain form.
int formatoDoCampo(const Escritor& e, const std::string& nome, double v)
{
    const QString n = QString::fromStdString(nome).toUpper();
    if (n.contains(u"PERC"))
        return e.peso; // three decimals, as the report prints shares
    if (n.contains(u"PESO"))
        return e.peso;
    if (n.contains(u"QUANTIDADE"))
        return inteiro(semRuido(v)) ? e.quantidade : e.quantidadeFracao;
    if (n.startsWith(u"CODIGO") || n.startsWith(u"LINHA") || n == QLatin1String("CHAVE") ||
        n == QLatin1String("ATIVO"))
        return -1;
    return e.moeda;
}

// A statement's rows as the server returned them: readable captions, then
// numbers in the report's formats, dates as dates, texts as texts, nulls as
// empty cells.
void escreveConsulta(WorkbookFile& livro, int folha, db::Query& q, const Escritor& e)
{
    const auto& campos = q.fields();
    for (std::size_t c = 0; c < campos.size(); ++c) {
        const std::string legenda = legendaDoCampo(campos[c].fieldName());
        livro.writeString(folha, 0, int(c), legenda, e.negrito);
        livro.setColumnWidth(folha, int(c), int(c), std::max(12.0, legenda.size() * 1.1 + 2));
    }
    for (int r = 0; r < q.recordCount(); ++r)
        for (std::size_t c = 0; c < campos.size(); ++c) {
            const db::Variant& v = q.valueAt(r, int(c));
            const int col = int(c);
            if (v.isEmptyOrNull())
                continue;
            if (campos[c].dataType() == db::FieldType::DateTime &&
                (v.isIntegral() || v.isFloating()))
                livro.writeDateTime(folha, r + 1, col, v.toDouble());
            else if (v.isIntegral() || v.isFloating())
                livro.writeNumber(folha, r + 1, col, semRuido(v.toDouble()),
                                  formatoDoCampo(e, campos[c].fieldName(), v.toDouble()));
            else if (v.isText())
                livro.writeString(folha, r + 1, col, v.text());
            else
                livro.writeString(folha, r + 1, col, db::variantText(v));
        }
    livro.freezePanes(folha, 1, 0);
}

} // namespace

void gravaPlanilhaDemonstrativo(const PlanilhaDemonstrativo& dados, const QString& caminho)
{
    montaPlanilhaDemonstrativo(dados, caminho)->commit();
}

std::unique_ptr<WorkbookFile> montaPlanilhaDemonstrativo(const PlanilhaDemonstrativo& dados,
                                                         const QString& caminho)
{
    auto arquivo = std::make_unique<WorkbookFile>(caminho);
    WorkbookFile& livro = *arquivo;
    const int folha = livro.addWorksheet("Demonstrativo");
    Escritor e(livro, folha);
    escreveCabecalho(e, dados);
    // The rows are written in order: a rehearsal of the rest tells where the
    // expense total lands before the statement refers to it.
    Escritor ensaio = e;
    ensaio.ensaio = true;
    escreveDemonstrativo(ensaio, dados, 0);
    escreveFamilias(ensaio, dados.layout.consultas.Qr_Relatorio);
    const int totalDespesas = escreveDespesas(ensaio, dados.layout.consultas.Qr_DespesaContabil,
                                              dados.quebrarObjetoCusto);
    const int inicioDoDemonstrativo = e.linha;
    const auto linhas = escreveDemonstrativo(e, dados, totalDespesas);
    escreveFamilias(e, dados.layout.consultas.Qr_Relatorio);
    escreveDespesas(e, dados.layout.consultas.Qr_DespesaContabil, dados.quebrarObjetoCusto);
    e.linha += 2;
    escreveGrafico(e, livro, folha, linhas, dados, inicioDoDemonstrativo);
    livro.freezePanes(folha, 4, 0);
    livro.setLandscape(folha);
    const double larguras[] = {36, 30, 30, 40};
    for (int c = 0; c < 4; ++c)
        livro.setColumnWidth(folha, c, c, larguras[c]);
    livro.setColumnWidth(folha, 4, 14, 16);

    if (dados.comparativo)
        escreveComparativo(livro, *dados.comparativo);

    for (const auto& [nome, consulta] : dados.consultas) {
        const int f = livro.addWorksheet(nome.toStdString());
        if (consulta && consulta->active())
            escreveConsulta(livro, f, *consulta, e);
    }
    return arquivo;
}

} // namespace lirva::reports
