<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::DetalheFigura</name>
    <message>
        <source>Detalhe da despesa: conta %1</source>
        <translation>Expense detail: account %1</translation>
    </message>
    <message>
        <source>Detalhe da despesa: conta %1, objeto de custo %2</source>
        <translation>Expense detail: account %1, cost object %2</translation>
    </message>
    <message>
        <source>Detalhe: %1 — família %2, grupo %3</source>
        <translation>Detail: %1 — family %2, group %3</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detail: %1</translation>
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
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Voltar à visualização</source>
        <translation>Back to the preview</translation>
    </message>
    <message>
        <source>&amp;Excel</source>
        <translation>&amp;Excel</translation>
    </message>
    <message>
        <source>Exportar as linhas para uma planilha (XLSX)</source>
        <translation>Export the rows to a workbook (XLSX)</translation>
    </message>
    <message>
        <source>&amp;CSV</source>
        <translation>&amp;CSV</translation>
    </message>
    <message>
        <source>Exportar as linhas para um arquivo CSV</source>
        <translation>Export the rows to a CSV file</translation>
    </message>
    <message>
        <source>Linhas que compõem a figura</source>
        <translation>Rows that make up the figure</translation>
    </message>
    <message>
        <source>Exportar as linhas</source>
        <translation>Export the rows</translation>
    </message>
    <message>
        <source>Planilha (*.xlsx)</source>
        <translation>Workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Arquivo CSV (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
</context>
</TS>
