<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>lirva::framework::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de la Página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página Entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño Normal</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Página</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Páginas do relatório</source>
        <translation>Páginas del informe</translation>
    </message>
    <message>
        <source>Pesquisar ...</source>
        <translation>Buscar ...</translation>
    </message>
    <message>
        <source>Próxima ocorrência</source>
        <translation>Siguiente coincidencia</translation>
    </message>
    <message>
        <source>Ocorrência anterior</source>
        <translation>Coincidencia anterior</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Interrompe as consultas do relatório (Esc)</source>
        <translation>Interrumpe las consultas del informe (Esc)</translation>
    </message>
    <message>
        <source>Executando consultas… %1 de %2</source>
        <translation>Ejecutando consultas… %1 de %2</translation>
    </message>
    <message>
        <source>Cancelando…</source>
        <translation>Cancelando…</translation>
    </message>
    <message>
        <source>Execução cancelada.</source>
        <translation>Ejecución cancelada.</translation>
    </message>
</context>
<context>
    <name>lirva::report::ReportViewer</name>
    <message>
        <source>Gerando páginas...</source>
        <translation>Generando páginas...</translation>
    </message>
    <message>
        <source>Gerando página %1</source>
        <translation>Generando página %1</translation>
    </message>
    <message>
        <source>Falha ao gerar o relatório</source>
        <translation>Error al generar el informe</translation>
    </message>
    <message>
        <source>Geração interrompida: %1 páginas</source>
        <translation>Generación interrumpida: %1 páginas</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>lirva::framework::TBarraPesquisa</name>
    <message>
        <source>&amp;Pesquisar:</source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>Pesquisar no relatório</source>
        <translation>Buscar en el informe</translation>
    </message>
    <message>
        <source>Ocorrência anterior (Shift+F3)</source>
        <translation>Coincidencia anterior (Mayús+F3)</translation>
    </message>
    <message>
        <source>Próxima ocorrência (F3)</source>
        <translation>Siguiente coincidencia (F3)</translation>
    </message>
    <message>
        <source>Ocorrências</source>
        <translation>Coincidencias</translation>
    </message>
    <message>
        <source>Nenhuma ocorrência</source>
        <translation>Ninguna coincidencia</translation>
    </message>
    <message>
        <source>Fechar a pesquisa (Esc)</source>
        <translation>Cerrar la búsqueda (Esc)</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
</TS>
