#pragma once
// The income statement's lines, in one place: the printed layout, the
// workbook, the comparison with the previous year and the tests walk this
// list. Adding or renaming a line is done here.
//
// The statement prints in four columns. The first three are the sections
// (sales, cost of goods, the financial lines), each with its lines and
// closed by its result at the bottom; the fourth carries the closing lines
// (expenses, net profit and its share of sales), read from the statements
// that follow the first.

#include <QString>

#include <vector>

namespace lirva::reports {

// Which statement carries a line's figure.
enum class OrigemLinha {
    LucroBruto,  // Qr_LucroBrutoAtualizado
    Despesas,    // Qr_DespesaContabil (its total)
    LucroLiquido // Qr_LucroLiquido
};

struct LinhaDemonstrativo
{
    // The label as printed. "Abatimentos Concedidos " keeps the trailing
    // space the printed statement has always had; texto() gives the words.
    const char* rotulo;
    // "(+)", "(-)", "(=)" or empty.
    const char* sinal;
    // The statement's column with the figure; empty for a line of text only.
    const char* campo;
    bool negrito;
    // A result: the lines it adds up, by field, each with its sign
    // ("RECEITAS_VENDAS-DEVOLUCAO_VENDAS"), as the statement computes it.
    const char* soma = nullptr;
    OrigemLinha origem = OrigemLinha::LucroBruto;

    // The label without the printed padding (for cells and comparisons).
    QString texto() const { return QString::fromUtf8(rotulo).trimmed(); }
    bool temValor() const { return *campo != '\0'; }
};

struct SecaoDemonstrativo
{
    std::vector<LinhaDemonstrativo> linhas;
    // The section's result, printed at the column's foot.
    LinhaDemonstrativo resultado;
};

// The three sections in the printed order.
const std::vector<SecaoDemonstrativo>& secoesDoDemonstrativo();

// The closing lines (the fourth column) in the printed order: "TOTAL
// DESPESAS", its note, "LUCRO LIQUIDO" and "% sobre Faturamento".
const std::vector<LinhaDemonstrativo>& finaisDoDemonstrativo();

// Every line in the order the statement reads: each section's lines then
// its result, then the closing lines.
std::vector<LinhaDemonstrativo> linhasDoDemonstrativo();

} // namespace lirva::reports
