<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::framework::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Página</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Páginas do relatório</source>
        <translation>Report pages</translation>
    </message>
    <message>
        <source>Pesquisar ...</source>
        <translation>Find ...</translation>
    </message>
    <message>
        <source>Próxima ocorrência</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>Ocorrência anterior</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Interrompe as consultas do relatório (Esc)</source>
        <translation>Stops the report's queries (Esc)</translation>
    </message>
    <message>
        <source>Executando consultas… %1 de %2</source>
        <translation>Running queries… %1 of %2</translation>
    </message>
    <message>
        <source>Cancelando…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>Execução cancelada.</source>
        <translation>Run cancelled.</translation>
    </message>
</context>
<context>
    <name>lirva::report::ReportViewer</name>
    <message>
        <source>Gerando páginas...</source>
        <translation>Generating pages...</translation>
    </message>
    <message>
        <source>Gerando página %1</source>
        <translation>Generating page %1</translation>
    </message>
    <message>
        <source>Falha ao gerar o relatório</source>
        <translation>The report could not be generated</translation>
    </message>
    <message>
        <source>Geração interrompida: %1 páginas</source>
        <translation>Generation stopped: %1 pages</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>lirva::framework::TBarraPesquisa</name>
    <message>
        <source>&amp;Pesquisar:</source>
        <translation>&amp;Find:</translation>
    </message>
    <message>
        <source>Pesquisar no relatório</source>
        <translation>Find in the report</translation>
    </message>
    <message>
        <source>Ocorrência anterior (Shift+F3)</source>
        <translation>Previous match (Shift+F3)</translation>
    </message>
    <message>
        <source>Próxima ocorrência (F3)</source>
        <translation>Next match (F3)</translation>
    </message>
    <message>
        <source>Ocorrências</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>Nenhuma ocorrência</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>Fechar a pesquisa (Esc)</source>
        <translation>Close the search (Esc)</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
</TS>
