<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="423"/>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="424"/>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="425"/>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="426"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="439"/>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="427"/>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="428"/>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="429"/>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="430"/>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="431"/>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="432"/>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="433"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="434"/>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="435"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="436"/>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="437"/>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="438"/>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="440"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="441"/>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="442"/>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <location filename="../C_PesquisaGlobal5Report.cpp" line="686"/>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot; !</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Texto a localizar</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
</context>
</TS>
