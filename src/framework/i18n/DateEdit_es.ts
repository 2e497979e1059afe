<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::framework::TDateEdit</name>
    <message>
        <source>Calendário (F4)</source>
        <translation>Calendario (F4)</translation>
    </message>
    <message>
        <source>Data incompleta: informe o dia, o mês e o ano com quatro dígitos,
no formato dd/mm/aaaa.</source>
        <translation>Fecha incompleta: informe el día, el mes y el año con cuatro dígitos,
en el formato dd/mm/aaaa.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation>&apos;%1&apos; no es una fecha válida.</translation>
    </message>
    <message>
        <source>Calendário</source>
        <translation>Calendario</translation>
    </message>
</context>
</TS>
