/* Detalhe de RECEITAS_VENDAS: os titulos a receber de origem 'F' do periodo,
   um por item da nota de saida (o titulo sem nota, inteiro), com a parte do
   titulo que cabe ao item, como a fonte VENDAS de Qr_Relatorio a soma.
   :filtra_grupo = 1 restringe a familia e ao grupo dados (-1: sem familia e grupo, os titulos avulsos).
   CLAUSULA_IN: 1 = EMPRESA */
select t.codigo_empresa,
       t.sequencial_titulo_receber,
       t.data_emissao,
       t.valor valor_titulo,
       ns.nota_saida,
       ns.valor_total valor_nota,
       inf.codigo_material,
       g.codigo_familia,
       g.codigo_grupo,
       NVL(g.nome, 'TITULOS AVULSOS') nome_grupo,
       inf.quantidade_volumes * (t.valor / ns.valor_total) quantidade,
       inf.quantidade * (t.valor / ns.valor_total) peso,
       inf.total_item,
       decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) ) valor
  from lirva_fin.titulo_receber t,
       lirva_mat.grupo g,
       lirva_mat.material m,
       lirva_mat.nota_saida ns,
       lirva_nfe.nota_fiscal nfe,
       lirva_nfe.item_nota inf,
       lirva_fin.relacionamento_titulo_receber rt
 where rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
   and nfe.id_nota_fiscal(+) = ns.id_nota_fiscal
   and inf.id_nota_fiscal(+) = nfe.id_nota_fiscal
   and m.codigo_material(+) = inf.codigo_material
   and g.codigo_grupo(+) = m.codigo_grupo
   and g.codigo_familia(+) = m.codigo_familia
   and nvl(ns.situacao,'I') = 'I'
   and t.origem = 'F'
   and t.data_emissao between :data_inicial and :data_final
   and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
   and (:filtra_grupo = 0
        or (nvl(g.codigo_familia, -1) = :codigo_familia
            and nvl(g.codigo_grupo, -1) = :codigo_grupo))
 order by t.data_emissao,
          t.sequencial_titulo_receber,
          inf.codigo_material
