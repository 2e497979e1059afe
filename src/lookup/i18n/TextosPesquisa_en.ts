<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>lirva::lookup::Pesquisa</name>
    <message>
        <source>1 registro</source>
        <translation>1 record</translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>Nenhum registro encontrado</source>
        <translation>No record found</translation>
    </message>
</context>
<context>
    <name>lirva::lookup::Titulos</name>
    <message>
        <source>Código empresa</source>
        <translation>Company code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Razão social</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Sequencial titulo receber</source>
        <translation>Receivable sequence</translation>
    </message>
    <message>
        <source>Data emissão</source>
        <translation>Issue date</translation>
    </message>
    <message>
        <source>Valor titulo</source>
        <translation>Bill amount</translation>
    </message>
    <message>
        <source>Nota saída</source>
        <translation>Outgoing invoice</translation>
    </message>
    <message>
        <source>Valor nota</source>
        <translation>Invoice amount</translation>
    </message>
    <message>
        <source>Código material</source>
        <translation>Material code</translation>
    </message>
    <message>
        <source>Código família</source>
        <translation>Family code</translation>
    </message>
    <message>
        <source>Código grupo</source>
        <translation>Group code</translation>
    </message>
    <message>
        <source>Nome grupo</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Total item</source>
        <translation>Item total</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Sequencial nota entrada</source>
        <translation>Incoming invoice sequence</translation>
    </message>
    <message>
        <source>Data entrada</source>
        <translation>Entry date</translation>
    </message>
    <message>
        <source>Código cliente</source>
        <translation>Customer code</translation>
    </message>
    <message>
        <source>Id boletim ocorrencia dev</source>
        <translation>Return incident report id</translation>
    </message>
    <message>
        <source>Valor item</source>
        <translation>Item amount</translation>
    </message>
    <message>
        <source>Código almoxarifado</source>
        <translation>Warehouse code</translation>
    </message>
    <message>
        <source>Código produto</source>
        <translation>Product code</translation>
    </message>
    <message>
        <source>Custo médio</source>
        <translation>Average cost</translation>
    </message>
    <message>
        <source>Sequencial titulo pagar</source>
        <translation>Payable sequence</translation>
    </message>
    <message>
        <source>Valor custo</source>
        <translation>Cost amount</translation>
    </message>
    <message>
        <source>Sequencial nota saída</source>
        <translation>Outgoing invoice sequence</translation>
    </message>
    <message>
        <source>Código fornecedor</source>
        <translation>Supplier code</translation>
    </message>
    <message>
        <source>Fonte</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Código conta</source>
        <translation>Account code</translation>
    </message>
    <message>
        <source>Descrição conta</source>
        <translation>Account description</translation>
    </message>
    <message>
        <source>Código objeto custo</source>
        <translation>Cost object code</translation>
    </message>
    <message>
        <source>Descrição objeto custo</source>
        <translation>Cost object description</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Debit</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Sinal</source>
        <translation>Sign</translation>
    </message>
</context>
</TS>
