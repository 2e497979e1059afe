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
    <message>
        <source>Sequencial titulo receber</source>
        <translation>Secuencial título a cobrar</translation>
    </message>
    <message>
        <source>Data emissão</source>
        <translation>Fecha de emisión</translation>
    </message>
    <message>
        <source>Valor titulo</source>
        <translation>Valor del título</translation>
    </message>
    <message>
        <source>Nota saída</source>
        <translation>Nota de salida</translation>
    </message>
    <message>
        <source>Valor nota</source>
        <translation>Valor de la nota</translation>
    </message>
    <message>
        <source>Código material</source>
        <translation>Código material</translation>
    </message>
    <message>
        <source>Código família</source>
        <translation>Código familia</translation>
    </message>
    <message>
        <source>Código grupo</source>
        <translation>Código grupo</translation>
    </message>
    <message>
        <source>Nome grupo</source>
        <translation>Nombre grupo</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Total item</source>
        <translation>Total ítem</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Sequencial nota entrada</source>
        <translation>Secuencial nota de entrada</translation>
    </message>
    <message>
        <source>Data entrada</source>
        <translation>Fecha de entrada</translation>
    </message>
    <message>
        <source>Código cliente</source>
        <translation>Código cliente</translation>
    </message>
    <message>
        <source>Id boletim ocorrencia dev</source>
        <translation>Id boletín de ocurrencia dev</translation>
    </message>
    <message>
        <source>Valor item</source>
        <translation>Valor ítem</translation>
    </message>
    <message>
        <source>Código almoxarifado</source>
        <translation>Código almacén</translation>
    </message>
    <message>
        <source>Código produto</source>
        <translation>Código producto</translation>
    </message>
    <message>
        <source>Custo médio</source>
        <translation>Costo medio</translation>
    </message>
    <message>
        <source>Sequencial titulo pagar</source>
        <translation>Secuencial título a pagar</translation>
    </message>
    <message>
        <source>Valor custo</source>
        <translation>Valor costo</translation>
    </message>
    <message>
        <source>Sequencial nota saída</source>
        <translation>Secuencial nota de salida</translation>
    </message>
    <message>
        <source>Código fornecedor</source>
        <translation>Código proveedor</translation>
    </message>
    <message>
        <source>Fonte</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Código conta</source>
        <translation>Código cuenta</translation>
    </message>
    <message>
        <source>Descrição conta</source>
        <translation>Descripción cuenta</translation>
    </message>
    <message>
        <source>Código objeto custo</source>
        <translation>Código objeto de costo</translation>
    </message>
    <message>
        <source>Descrição objeto custo</source>
        <translation>Descripción objeto de costo</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Sinal</source>
        <translation>Signo</translation>
    </message>
</context>
</TS>
