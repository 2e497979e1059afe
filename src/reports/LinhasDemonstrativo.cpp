/*
 * Holds the statement's lines as function-local static tables, built on the first call and
 * returned by reference, so every caller walks the same objects; linhasDoDemonstrativo flattens
 * them into a fresh copy on each call.
 */
#include "reports/LinhasDemonstrativo.h"

namespace lirva::reports {

// The financial lines' labels are also the waterfall chart's, which speaks
// the user's language: marked for the translator in the layout's context.
#define LINHA(texto) QT_TRANSLATE_NOOP("lirva::reports::DemonstrativoLayout", texto)

// CMV sits among the second section's lines, with "(=)" and a soma of its own, while LUCRO BRUTO's
// soma takes RECEITA_LIQUIDA from the first section. Lines without a soma keep nullptr and the
// origin LucroBruto.
const std::vector<SecaoDemonstrativo>& secoesDoDemonstrativo()
{
    // Only the third section's labels are marked. The macro leaves the text as written, so the
    // marked text keeps the trailing space of "Abatimentos Concedidos ", and a translation must be
    // looked up with rotulo as it stands, not texto().
    static const std::vector<SecaoDemonstrativo> s = {
        {{{"Receitas de Vendas", "(+)", "RECEITAS_VENDAS", false},
          {"Devoluções", "(-)", "DEVOLUCAO_VENDAS", false}},
         {"RECEITA LIQUIDA", "", "RECEITA_LIQUIDA", true, "RECEITAS_VENDAS-DEVOLUCAO_VENDAS"}},
        {{{"(+) Estoque Inicial", "(+)", "ESTOQUE_INICIAL", false},
          {"(+) Compras", "(+)", "COMPRAS", false},
          {"(-) Devoluções Compras", "(-)", "DEVOLUCAO_COMPRAS", false},
          {"(-) Estoque Final", "(-)", "ESTOQUE_FINAL", false},
          {"CMV", "(=)", "CMV", true, "ESTOQUE_INICIAL+COMPRAS-DEVOLUCAO_COMPRAS-ESTOQUE_FINAL"}},
         {"LUCRO BRUTO", "", "LUCRO_BRUTO", true, "RECEITA_LIQUIDA-CMV"}},
        {{{LINHA("Descontos Concedidos a Clientes"), "(-)", "DESCONTOS_CONCEDIDOS", false},
          {LINHA("Juros Cobrados de Clientes"), "(+)", "JUROS_COBRADOS", false},
          {LINHA("Abatimentos Concedidos "), "(-)", "ABATIMENTO_CONCEDIDO", false},
          {LINHA("Abatimentos Acordo Comercial"), "(-)", "ABATIMENTO_ACORDO", false},
          {LINHA("Descontos Obtidos de Fornecedores"), "(+)", "DESCONTOS_OBTIDOS", false},
          {LINHA("Juros Pagos a Fornecedores"), "(-)", "JUROS_PAGOS", false},
          {LINHA("Baixas de Títulos (Receber)"), "(-)", "BAIXA_CANCELAMENTO", false},
          {LINHA("Baixas de Títulos (Pagar)"), "(+)", "BAIXA_CANCELAMENTO_PAGAR", false},
          {LINHA("Receitas Diversas"), "(+)", "RECEITAS_DIVERSAS", false},
          {LINHA("Ajustes C/C"), "(+)", "AJUSTES_CC", false}},
         {"LUCRO BRUTO ATUALIZADO", "", "LUCRO_BRUTO_ATUALIZADO", true,
          "LUCRO_BRUTO-DESCONTOS_CONCEDIDOS+JUROS_COBRADOS-ABATIMENTO_CONCEDIDO"
          "-ABATIMENTO_ACORDO+DESCONTOS_OBTIDOS-JUROS_PAGOS-BAIXA_CANCELAMENTO"
          "+BAIXA_CANCELAMENTO_PAGAR+RECEITAS_DIVERSAS+AJUSTES_CC"}},
    };
    return s;
}

#undef LINHA

const std::vector<LinhaDemonstrativo>& finaisDoDemonstrativo()
{
    // The expense total reads the column VALOR_TOTAL; the note has an empty campo, so temValor()
    // is false and it prints as text only. None of these lines has a soma.
    static const std::vector<LinhaDemonstrativo> f = {
        {"TOTAL DESPESAS", "", "VALOR_TOTAL", true, nullptr, OrigemLinha::Despesas},
        {"(Conforme demonstrativo de despesas)", "", "", false, nullptr, OrigemLinha::Despesas},
        {"LUCRO LIQUIDO", "", "LUCRO_LIQUIDO", true, nullptr, OrigemLinha::LucroLiquido},
        {"% sobre Faturamento", "", "PERC_SOBRE_FATURAMENTO", true, nullptr,
         OrigemLinha::LucroLiquido},
    };
    return f;
}

std::vector<LinhaDemonstrativo> linhasDoDemonstrativo()
{
    // Sections give 2 + 1, 5 + 1 and 10 + 1 lines, each result right after its lines, then the 4
    // closing lines: 24 in all.
    std::vector<LinhaDemonstrativo> todas;
    for (const SecaoDemonstrativo& s : secoesDoDemonstrativo()) {
        todas.insert(todas.end(), s.linhas.begin(), s.linhas.end());
        todas.push_back(s.resultado);
    }
    const auto& finais = finaisDoDemonstrativo();
    todas.insert(todas.end(), finais.begin(), finais.end());
    return todas;
}

} // namespace lirva::reports
