<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::TF_RDemonstrativoResultadoExercicio</name>
    <message>
        <source>Demonstrativo do Resultado do Exercício</source>
        <translation>Estado de Resultados del Ejercicio</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Quebrar por Objeto de Custo</source>
        <translation>Desglosar por Objeto de Costo</translation>
    </message>
    <message>
        <source>Pesquisar empresas (F4)</source>
        <translation>Buscar empresas (F4)</translation>
    </message>
    <message>
        <source>Pesquisar empresas</source>
        <translation>Buscar empresas</translation>
    </message>
    <message>
        <source>Data inicial</source>
        <translation>Fecha inicial</translation>
    </message>
    <message>
        <source>Data final</source>
        <translation>Fecha final</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoExecucao</name>
    <message>
        <source>A figura %1 não pode ser detalhada.</source>
        <translation>La cifra %1 no se puede detallar.</translation>
    </message>
    <message>
        <source>Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.</source>
        <translation>¡Atención! No hay datos para la impresión del informe con los parámetros informados.</translation>
    </message>
    <message>
        <source>Informe a data inicial do período.</source>
        <translation>Informe la fecha inicial del período.</translation>
    </message>
    <message>
        <source>Informe a data final do período.</source>
        <translation>Informe la fecha final del período.</translation>
    </message>
    <message>
        <source>A data inicial do período (%1) é posterior à data final (%2).</source>
        <translation>La fecha inicial del período (%1) es posterior a la fecha final (%2).</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No fue posible grabar el archivo %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No fue posible grabar el archivo %1.</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoLayout</name>
    <message>
        <source>%1 e mais 1 empresa</source>
        <translation>%1 y 1 empresa más</translation>
    </message>
    <message>
        <source>%1 e mais %2 empresas</source>
        <translation>%1 y %2 empresas más</translation>
    </message>
</context>
<context>
    <name>lirva::reports::DemonstrativoPlanilha</name>
    <message>
        <source>Sim</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
</context>
</TS>
