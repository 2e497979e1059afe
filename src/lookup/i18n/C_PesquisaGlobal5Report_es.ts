<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="423"/>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="424"/>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="425"/>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="426"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="439"/>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="427"/>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="428"/>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="429"/>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="430"/>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="431"/>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="432"/>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="433"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="434"/>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="435"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="436"/>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="437"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="438"/>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="440"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="441"/>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="442"/>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="686"/>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot; !</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Texto a localizar</source>
        <translation>Texto a buscar</translation>
    </message>
    <message>
        <source>Registros</source>
        <translation>Registros</translation>
    </message>
</context>
</TS>
