/* Detalhe de ESTOQUE_INICIAL e ESTOQUE_FINAL: o saldo de cada produto em cada
   almoxarifado dos parametros de balanco, valorizado ao custo medio, na data
   :data_estoque (a vespera do inicio, ou o fim do periodo), como a fonte
   ESTOQUES de Qr_Relatorio o soma.
   :filtra_grupo = 1 restringe a familia e ao grupo dados.
   CLAUSULA_IN: 2 = ALMOXARIFADO */
select al.codigo_empresa,
       al.codigo_almoxarifado,
       m.codigo_material,
       pr.codigo_produto,
       pr.descricao,
       g.codigo_familia,
       g.codigo_grupo,
       g.nome nome_grupo,
       (select quantidade from table (lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_estoque)))) quantidade,
       nvl(lirva_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_estoque)),0) peso,
       lirva_mat.custo_medio(m.codigo_material, to_date(:data_estoque), al.codigo_empresa) custo_medio,
       round(nvl((lirva_mat.custo_medio(m.codigo_material, to_date(:data_estoque), al.codigo_empresa) * lirva_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_estoque))),0),6) valor
  from lirva_mat.material m,
       lirva_ven.produto pr,
       lirva_mat.familia f,
       lirva_mat.grupo g,
       lirva_mat.almoxarifado al,
       lirva_mat.estoque es
 where al.codigo_almoxarifado in (select numero from lirva.clausula_in c where c.chave = 2)
   and al.codigo_almoxarifado = es.codigo_almoxarifado
   and es.codigo_material = m.codigo_material
   and m.tipo_material = 'P'
   and g.codigo_grupo = m.codigo_grupo
   and g.codigo_familia = f.codigo_familia
   and f.codigo_familia = m.codigo_familia
   and pr.codigo_material(+) = m.codigo_material
   and m.aplicacao_direta <> 1
   and (:filtra_grupo = 0
        or (g.codigo_familia = :codigo_familia and g.codigo_grupo = :codigo_grupo))
 order by al.codigo_empresa,
          al.codigo_almoxarifado,
          m.codigo_material
