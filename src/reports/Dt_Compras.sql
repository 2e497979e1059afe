/* Detalhe de COMPRAS: os itens das notas de entrada de situacao 'F' do
   periodo, repartidos pelos titulos a pagar da nota e por seus lancamentos de
   custo na conta 57, como a fonte COMPRAS de Qr_Relatorio os soma.
   :filtra_grupo = 1 restringe a familia e ao grupo dados.
   CLAUSULA_IN: 1 = EMPRESA */
select n.codigo_empresa,
       n.sequencial_nota_entrada,
       n.data_entrada,
       n.valor_total valor_nota,
       t.sequencial_titulo_pagar,
       t.valor valor_titulo,
       ctp.valor valor_custo,
       i.codigo_material,
       f.codigo_familia,
       g.codigo_grupo,
       g.nome nome_grupo,
       i.quantidade * (t.valor / n.valor_total) * (ctp.valor / t.valor) quantidade,
       lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada) * (t.valor / n.valor_total) * (ctp.valor / t.valor) peso,
       (nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0) - nvl(i.desconto_nota,0) ) * (t.valor / n.valor_total) * (ctp.valor / t.valor) valor
  from lirva_mat.nota_entrada n,
       lirva_mat.categoria_nota_entrada c,
       lirva_mat.item_entrada i,
       lirva_mat.material m,
       lirva_mat.grupo g,
       lirva_mat.familia f,
       lirva_fin.titulo_pagar t,
       lirva_fin.custo_titulo_pagar ctp
 where ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
   and ctp.codigo_empenho = 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
   and t.sequencial_nota_entrada = n.sequencial_nota_entrada
   and f.codigo_familia = g.codigo_familia
   and g.codigo_familia = m.codigo_familia
   and g.codigo_grupo = m.codigo_grupo
   and m.codigo_material = i.codigo_material
   and i.sequencial_nota_entrada = n.sequencial_nota_entrada
   and c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
   and n.situacao = 'F'
   and n.data_entrada between :data_inicial and :data_final
   and n.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
   and (:filtra_grupo = 0
        or (f.codigo_familia = :codigo_familia and g.codigo_grupo = :codigo_grupo))
 order by n.data_entrada,
          n.sequencial_nota_entrada,
          t.sequencial_titulo_pagar,
          i.codigo_material
