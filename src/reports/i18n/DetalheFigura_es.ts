<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::DetalheFigura</name>
    <message>
        <source>Detalhe da despesa: conta %1</source>
        <translation>Detalle del gasto: cuenta %1</translation>
    </message>
    <message>
        <source>Detalhe da despesa: conta %1, objeto de custo %2</source>
        <translation>Detalle del gasto: cuenta %1, objeto de costo %2</translation>
    </message>
    <message>
        <source>Detalhe: %1 — família %2, grupo %3</source>
        <translation>Detalle: %1 — familia %2, grupo %3</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detalle: %1</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>TOTAL</translation>
    </message>
</context>
<context>
    <name>lirva::reports::TF_DetalheFigura</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Voltar à visualização</source>
        <translation>Volver a la vista previa</translation>
    </message>
    <message>
        <source>&amp;Excel</source>
        <translation>&amp;Excel</translation>
    </message>
    <message>
        <source>Exportar as linhas para uma planilha (XLSX)</source>
        <translation>Exportar las filas a una hoja de cálculo (XLSX)</translation>
    </message>
    <message>
        <source>&amp;CSV</source>
        <translation>&amp;CSV</translation>
    </message>
    <message>
        <source>Exportar as linhas para um arquivo CSV</source>
        <translation>Exportar las filas a un archivo CSV</translation>
    </message>
    <message>
        <source>Linhas que compõem a figura</source>
        <translation>Filas que componen la cifra</translation>
    </message>
    <message>
        <source>Exportar as linhas</source>
        <translation>Exportar las filas</translation>
    </message>
    <message>
        <source>Planilha (*.xlsx)</source>
        <translation>Hoja de cálculo (*.xlsx)</translation>
    </message>
    <message>
        <source>Arquivo CSV (*.csv)</source>
        <translation>Archivo CSV (*.csv)</translation>
    </message>
</context>
</TS>
