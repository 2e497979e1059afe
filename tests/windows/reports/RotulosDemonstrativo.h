#pragma once
// The statement body's labels, as every printed income statement carries
// them, from sales revenue down to the net profit's share of sales.

namespace lirva::reports::test {

inline constexpr const char* kRotulosDoDemonstrativo[] = {
    "Receitas de Vendas",
    "Devoluções",
    "RECEITA LIQUIDA",
    "(+) Estoque Inicial",
    "(+) Compras",
    "(-) Devoluções Compras",
    "(-) Estoque Final",
    "CMV",
    "LUCRO BRUTO",
    "Descontos Concedidos a Clientes",
    "Juros Cobrados de Clientes",
    "Abatimentos Concedidos",
    "Abatimentos Acordo Comercial",
    "Descontos Obtidos de Fornecedores",
    "Juros Pagos a Fornecedores",
    "Baixas de Títulos (Receber)",
    "Baixas de Títulos (Pagar)",
    "Receitas Diversas",
    "Ajustes C/C",
    "LUCRO BRUTO ATUALIZADO",
    "TOTAL DESPESAS",
    "(Conforme demonstrativo de despesas)",
    "LUCRO LIQUIDO",
    "% sobre Faturamento",
};

} // namespace lirva::reports::test
