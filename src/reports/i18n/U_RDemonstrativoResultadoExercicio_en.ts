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
</TS>
