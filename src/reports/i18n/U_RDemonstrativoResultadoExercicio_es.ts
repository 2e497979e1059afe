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
</TS>
