/* Detalhe de DEVOLUCAO_VENDAS: as notas de entrada do periodo que trazem um
   boletim de ocorrencia de devolucao, uma vez por nota e cliente, com seus
   itens; o valor da devolucao e o total da nota, na primeira linha de cada
   uma, como a fonte DEVOLUCAO VENDAS de Qr_LucroBrutoAtualizado o soma.
   CLAUSULA_IN: 1 = EMPRESA */
select ne.codigo_empresa,
       ne.sequencial_nota_entrada,
       ne.data_entrada,
       b.codigo_cliente,
       b.id_boletim_ocorrencia_dev,
       i.codigo_material,
       i.quantidade,
       nvl(i.valor_mercadoria,0) valor_item,
       decode(row_number() over(partition by ne.sequencial_nota_entrada, b.codigo_cliente
                                order by i.codigo_material, i.quantidade), 1, ne.valor_total,
              to_number(null)) valor
  from (select b.sequencial_nota_entrada,
               b.codigo_cliente,
               min(b.id_boletim_ocorrencia_dev) id_boletim_ocorrencia_dev,
               min(b.operacao) operacao,
               min(b.sequencial_pedido) sequencial_pedido
          from lirva_ven.boletim_ocorrencia_dev b
         where exists (select * from lirva_mat.nota_entrada ne
                        where ne.sequencial_nota_entrada = b.sequencial_nota_entrada
                          and ne.data_entrada between :data_inicial and :data_final
                          and ne.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1))
         group by b.sequencial_nota_entrada, b.codigo_cliente) b,
       lirva_fin.cliente c,
       lirva_mat.nota_entrada ne,
       lirva_mat.item_entrada i
 where c.codigo_cliente = b.codigo_cliente
   and b.sequencial_nota_entrada = ne.sequencial_nota_entrada
   and i.sequencial_nota_entrada(+) = ne.sequencial_nota_entrada
   and ne.data_entrada between :data_inicial and :data_final
   and ne.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
 order by ne.data_entrada,
          ne.sequencial_nota_entrada,
          b.codigo_cliente,
          i.codigo_material
