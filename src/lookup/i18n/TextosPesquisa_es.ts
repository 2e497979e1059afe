<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::lookup::Pesquisa</name>
    <message>
        <source>1 registro</source>
        <translation>1 registro</translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation>%1 registros</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado</source>
        <translation>Ningún registro encontrado</translation>
    </message>
</context>
<context>
    <name>lirva::lookup::Titulos</name>
    <message>
        <source>Código empresa</source>
        <translation>Código empresa</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Razão social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
</context>
</TS>
