<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::DemonstrativoExecucao</name>
    <message>
        <source>não é um código</source>
        <translation>no es un código</translation>
    </message>
    <message>
        <source>não existe ou não está liberada</source>
        <translation>no existe o no está liberada</translation>
    </message>
    <message>
        <source>A empresa %1 não existe ou não está liberada para o usuário %2</source>
        <translation>La empresa %1 no existe o no está liberada para el usuario %2</translation>
    </message>
</context>
</TS>
