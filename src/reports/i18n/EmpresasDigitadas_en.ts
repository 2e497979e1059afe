<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::reports::DemonstrativoExecucao</name>
    <message>
        <source>não é um código</source>
        <translation>not a code</translation>
    </message>
    <message>
        <source>não existe ou não está liberada</source>
        <translation>does not exist or is not available</translation>
    </message>
    <message>
        <source>A empresa %1 não existe ou não está liberada para o usuário %2</source>
        <translation>Company %1 does not exist or is not available to user %2</translation>
    </message>
</context>
</TS>
