#pragma once
// The names of the printed figures that open into their source rows, in the
// statement's order: the statement columns that print them. Header-only, so
// that the host's batch mode lists them in its help without linking the
// plug-in's code. A row of the family and group list opens as
// "FIGURE|family|group" (ESTOQUE_INICIAL, COMPRAS, RECEITAS_VENDAS or
// ESTOQUE_FINAL), a line of the expense list as "DESPESA|account|cost object"
// (an empty code: none).

#include <array>

namespace lirva::reports {

inline constexpr std::array<const char*, 22> NomesFiguras = {
    "RECEITAS_VENDAS",
    "DEVOLUCAO_VENDAS",
    "RECEITA_LIQUIDA",
    "ESTOQUE_INICIAL",
    "COMPRAS",
    "DEVOLUCAO_COMPRAS",
    "ESTOQUE_FINAL",
    "CMV",
    "LUCRO_BRUTO",
    "DESCONTOS_CONCEDIDOS",
    "JUROS_COBRADOS",
    "ABATIMENTO_CONCEDIDO",
    "ABATIMENTO_ACORDO",
    "DESCONTOS_OBTIDOS",
    "JUROS_PAGOS",
    "BAIXA_CANCELAMENTO",
    "BAIXA_CANCELAMENTO_PAGAR",
    "RECEITAS_DIVERSAS",
    "AJUSTES_CC",
    "LUCRO_BRUTO_ATUALIZADO",
    "TOTAL_DESPESAS",
    "LUCRO_LIQUIDO",
};

} // namespace lirva::reports
