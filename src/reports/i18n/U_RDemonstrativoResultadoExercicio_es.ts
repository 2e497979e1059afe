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
        <source>Comparar com o mesmo período do ano anterior</source>
        <translation>Comparar con el mismo período del año anterior</translation>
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
    <message>
        <source>Descontos Concedidos a Clientes</source>
        <translation>Descuentos Concedidos a Clientes</translation>
    </message>
    <message>
        <source>Juros Cobrados de Clientes</source>
        <translation>Intereses Cobrados a Clientes</translation>
    </message>
    <message>
        <source>Abatimentos Concedidos </source>
        <translation>Rebajas Concedidas </translation>
    </message>
    <message>
        <source>Abatimentos Acordo Comercial</source>
        <translation>Rebajas por Acuerdo Comercial</translation>
    </message>
    <message>
        <source>Descontos Obtidos de Fornecedores</source>
        <translation>Descuentos Obtenidos de Proveedores</translation>
    </message>
    <message>
        <source>Juros Pagos a Fornecedores</source>
        <translation>Intereses Pagados a Proveedores</translation>
    </message>
    <message>
        <source>Baixas de Títulos (Receber)</source>
        <translation>Bajas de Títulos (Cobrar)</translation>
    </message>
    <message>
        <source>Baixas de Títulos (Pagar)</source>
        <translation>Bajas de Títulos (Pagar)</translation>
    </message>
    <message>
        <source>Receitas Diversas</source>
        <translation>Ingresos Diversos</translation>
    </message>
    <message>
        <source>Ajustes C/C</source>
        <translation>Ajustes C/C</translation>
    </message>
    <message>
        <source>Receita Líquida</source>
        <translation>Ingreso Neto</translation>
    </message>
    <message>
        <source>CMV</source>
        <translation>Costo de Ventas</translation>
    </message>
    <message>
        <source>Lucro Bruto</source>
        <translation>Utilidad Bruta</translation>
    </message>
    <message>
        <source>Lucro Bruto Atualizado</source>
        <translation>Utilidad Bruta Actualizada</translation>
    </message>
    <message>
        <source>Despesas</source>
        <translation>Gastos</translation>
    </message>
    <message>
        <source>Lucro Líquido</source>
        <translation>Utilidad Neta</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Aumento</translation>
    </message>
    <message>
        <source>Redução</source>
        <translation>Disminución</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Período anterior (cores claras)</source>
        <translation>Período anterior (colores claros)</translation>
    </message>
    <message>
        <source>Resultado em cascata</source>
        <translation>Resultado en cascada</translation>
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
    <message>
        <source>Gráfico do resultado: as barras</source>
        <translation>Gráfico del resultado: las barras</translation>
    </message>
    <message>
        <source>Gráfico do período anterior: as barras</source>
        <translation>Gráfico del período anterior: las barras</translation>
    </message>
    <message>
        <source>Período anterior</source>
        <translation>Período anterior</translation>
    </message>
    <message>
        <source>Etapa</source>
        <translation>Etapa</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>De</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>Até</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Base acima de zero</source>
        <translation>Base sobre cero</translation>
    </message>
    <message>
        <source>Base abaixo de zero</source>
        <translation>Base bajo cero</translation>
    </message>
    <message>
        <source>Aumento</source>
        <translation>Aumento</translation>
    </message>
    <message>
        <source>Aumento abaixo de zero</source>
        <translation>Aumento bajo cero</translation>
    </message>
    <message>
        <source>Redução</source>
        <translation>Disminución</translation>
    </message>
    <message>
        <source>Redução abaixo de zero</source>
        <translation>Disminución bajo cero</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total abaixo de zero</source>
        <translation>Total bajo cero</translation>
    </message>
</context>
</TS>
