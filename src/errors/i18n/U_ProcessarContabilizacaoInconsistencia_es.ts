<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::errors::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="189"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="433"/>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="191"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="434"/>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="193"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="435"/>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="195"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="436"/>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="197"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="437"/>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="199"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="438"/>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="291"/>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="292"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="294"/>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="293"/>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="295"/>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="296"/>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="297"/>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualiza</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="298"/>
        <source>Exibir o relatório em vídeo</source>
        <translation>Mostrar el informe en pantalla</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="305"/>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="347"/>
        <source> a </source>
        <translation> a </translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="386"/>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="411"/>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación Inconsistencias Contabilización</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="414"/>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="417"/>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="468"/>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <location filename="../U_ProcessarContabilizacaoInconsistencia.cpp" line="475"/>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Inconsistências</source>
        <translation>Inconsistencias</translation>
    </message>
    <message>
        <source>pt-BR</source>
        <comment>the language of this window's texts, as a BCP 47 code</comment>
        <translation>es</translation>
    </message>
</context>
</TS>
