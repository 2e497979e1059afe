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
</context>
</TS>
