/* Detalhe de DEVOLUCAO_COMPRAS: as notas de saida de devolucao de situacao
   'I' emitidas no periodo, como a fonte DEVOLUCAO COMPRAS de
   Qr_LucroBrutoAtualizado as soma.
   CLAUSULA_IN: 1 = EMPRESA */
select ns.codigo_empresa,
       ns.sequencial_nota_saida,
       ns.nota_saida,
       ns.data_emissao,
       ns.codigo_fornecedor,
       ns.valor_total valor
  from lirva_mat.nota_devolucao d,
       lirva_mat.fornecedor f,
       lirva_mat.nota_saida ns
 where ns.sequencial_nota_saida = d.sequencial_nota_saida
   and f.codigo_fornecedor(+) = ns.codigo_fornecedor
   and ns.situacao = 'I'
   and ns.data_emissao between :data_inicial and :data_final
   and ns.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
 order by ns.data_emissao,
          ns.sequencial_nota_saida
