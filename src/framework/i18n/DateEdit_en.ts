<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::framework::TDateEdit</name>
    <message>
        <source>Calendário (F4)</source>
        <translation>Calendar (F4)</translation>
    </message>
    <message>
        <source>Data incompleta: informe o dia, o mês e o ano com quatro dígitos,
no formato dd/mm/aaaa.</source>
        <translation>Incomplete date: enter the day, the month and a four-digit year,
in the form dd/mm/yyyy.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation>&apos;%1&apos; is not a valid date.</translation>
    </message>
    <message>
        <source>Calendário</source>
        <translation>Calendar</translation>
    </message>
</context>
</TS>
