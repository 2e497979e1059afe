<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::TF_RDemonstrativoResultadoExercicio</name>
    <message>
        <source>Demonstrativo do Resultado do Exercício</source>
        <translation>Income Statement</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Quebrar por Objeto de Custo</source>
        <translation>Break down by Cost Object</translation>
    </message>
    <message>
        <source>Comparar com o mesmo período do ano anterior</source>
        <translation>Compare with the same period of the previous year</translation>
    </message>
    <message>
        <source>Pesquisar empresas (F4)</source>
        <translation>Look up companies (F4)</translation>
    </message>
    <message>
        <source>Pesquisar empresas</source>
        <translation>Look up companies</translation>
    </message>
    <message>
        <source>Data inicial</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Data final</source>
        <translation>End date</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoExecucao</name>
    <message>
        <source>A figura %1 não pode ser detalhada.</source>
        <translation>The figure %1 cannot be opened into its rows.</translation>
    </message>
    <message>
        <source>Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.</source>
        <translation>Attention! There is no data to print the report for the given parameters.</translation>
    </message>
    <message>
        <source>Informe a data inicial do período.</source>
        <translation>Enter the start date of the period.</translation>
    </message>
    <message>
        <source>Informe a data final do período.</source>
        <translation>Enter the end date of the period.</translation>
    </message>
    <message>
        <source>A data inicial do período (%1) é posterior à data final (%2).</source>
        <translation>The start date of the period (%1) is after the end date (%2).</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoLayout</name>
    <message>
        <source>%1 e mais 1 empresa</source>
        <translation>%1 and 1 more company</translation>
    </message>
    <message>
        <source>%1 e mais %2 empresas</source>
        <translation>%1 and %2 more companies</translation>
    </message>
    <message>
        <source>Descontos Concedidos a Clientes</source>
        <translation>Discounts Granted to Customers</translation>
    </message>
    <message>
        <source>Juros Cobrados de Clientes</source>
        <translation>Interest Charged to Customers</translation>
    </message>
    <message>
        <source>Abatimentos Concedidos </source>
        <translation>Allowances Granted </translation>
    </message>
    <message>
        <source>Abatimentos Acordo Comercial</source>
        <translation>Trade Agreement Allowances</translation>
    </message>
    <message>
        <source>Descontos Obtidos de Fornecedores</source>
        <translation>Discounts Received from Suppliers</translation>
    </message>
    <message>
        <source>Juros Pagos a Fornecedores</source>
        <translation>Interest Paid to Suppliers</translation>
    </message>
    <message>
        <source>Baixas de Títulos (Receber)</source>
        <translation>Receivables Written Off</translation>
    </message>
    <message>
        <source>Baixas de Títulos (Pagar)</source>
        <translation>Payables Written Off</translation>
    </message>
    <message>
        <source>Receitas Diversas</source>
        <translation>Other Income</translation>
    </message>
    <message>
        <source>Ajustes C/C</source>
        <translation>Current Account Adjustments</translation>
    </message>
    <message>
        <source>Receita Líquida</source>
        <translation>Net Revenue</translation>
    </message>
    <message>
        <source>CMV</source>
        <translation>Cost of Goods Sold</translation>
    </message>
    <message>
        <source>Lucro Bruto</source>
        <translation>Gross Profit</translation>
    </message>
    <message>
        <source>Lucro Bruto Atualizado</source>
        <translation>Updated Gross Profit</translation>
    </message>
    <message>
        <source>Despesas</source>
        <translation>Expenses</translation>
    </message>
    <message>
        <source>Lucro Líquido</source>
        <translation>Net Profit</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Redução</source>
        <translation>Decrease</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Período anterior (cores claras)</source>
        <translation>Previous period (light colours)</translation>
    </message>
    <message>
        <source>Resultado em cascata</source>
        <translation>Result as a waterfall</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoPlanilha</name>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Gráfico do resultado: as barras</source>
        <translation>Result chart: the bars</translation>
    </message>
    <message>
        <source>Gráfico do período anterior: as barras</source>
        <translation>Previous period chart: the bars</translation>
    </message>
    <message>
        <source>Período anterior</source>
        <translation>Previous period</translation>
    </message>
    <message>
        <source>Etapa</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>De</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Até</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Base acima de zero</source>
        <translation>Base above zero</translation>
    </message>
    <message>
        <source>Base abaixo de zero</source>
        <translation>Base below zero</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Aumento abaixo de zero</source>
        <translation>Increase below zero</translation>
    </message>
    <message>
        <source>Redução</source>
        <translation>Decrease</translation>
    </message>
    <message>
        <source>Redução abaixo de zero</source>
        <translation>Decrease below zero</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total abaixo de zero</source>
        <translation>Total below zero</translation>
    </message>
</context>
</TS>
