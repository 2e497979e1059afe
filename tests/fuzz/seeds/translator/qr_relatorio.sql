/* Estoques, compras e vendas por familia e grupo
   CLAUSULA_IN: 1 = EMPRESA
                2 = ALMOXARIFADO */
select mov.codigo_familia,
       mov.codigo_grupo,
       mov.nome_grupo,
       mov.quantidade_estoque_inicial,
       mov.peso_estoque_inicial,
       mov.valor_estoque_inicial,
       mov.compra_quantidade,
       mov.compra_peso,
       mov.compra_valor,
       mov.venda_quantidade,
       mov.venda_peso,
       mov.venda_valor,
       mov.quantidade_estoque_final,
       mov.peso_estoque_final,
       mov.valor_estoque_final,
       sum(mov.venda_valor) over() receitas_vendas,
       sum(mov.compra_valor) over() compras,
       sum(mov.valor_estoque_inicial) over() estoque_inicial,
       sum(mov.valor_estoque_final) over() estoque_final
  from (select movimentacao.codigo_familia,
               movimentacao.codigo_grupo,
               movimentacao.nome_grupo,
               sum(movimentacao.quantidade_estoque_inicial) quantidade_estoque_inicial,
               sum(movimentacao.peso_estoque_inicial) peso_estoque_inicial,
               sum(movimentacao.valor_estoque_inicial) valor_estoque_inicial,
               sum(movimentacao.compra_quantidade) compra_quantidade,
               sum(movimentacao.compra_peso) compra_peso,
               sum(movimentacao.compra_valor) compra_valor,
               sum(movimentacao.venda_quantidade) venda_quantidade,
               sum(movimentacao.venda_peso) venda_peso,
               sum(movimentacao.venda_valor) venda_valor,
               sum(movimentacao.quantidade_estoque_final) quantidade_estoque_final,
               sum(movimentacao.peso_estoque_final) peso_estoque_final,
               sum(movimentacao.valor_estoque_final) valor_estoque_final,
               (sum(movimentacao.valor_estoque_inicial) + sum(movimentacao.compra_valor) - sum(movimentacao.valor_estoque_final)) Saldo
          from (
                /* ESTOQUES */
                select estoques.codigo_grupo,
                       estoques.nome_grupo,
                       estoques.codigo_familia,
                       estoques.quantidade_estoque_inicial,
                       estoques.peso_estoque_inicial,
                       estoques.valor_estoque_inicial,
                       0 compra_quantidade,
                       0 compra_peso,
                       0 compra_valor,
                       0 venda_quantidade,
                       0 venda_peso,
                       0 venda_valor,
                       estoques.quantidade_estoque_final,
                       estoques.peso_estoque_final,
                       estoques.valor_estoque_final
                  from (select tmp.codigo_grupo,
                               tmp.nome_grupo,
                               tmp.codigo_familia,
                               sum(tmp.quantidade_estoque_inicial) quantidade_estoque_inicial,
                               sum(tmp.peso_estoque_inicial) peso_estoque_inicial,
                               sum(tmp.valor_estoque_inicial) valor_estoque_inicial,
                               sum(tmp.quantidade_estoque_final) quantidade_estoque_final,
                               sum(tmp.peso_estoque_final) peso_estoque_final,
                               sum(tmp.valor_estoque_final) valor_estoque_final
                          from (select pr.codigo_produto,
                                       pr.sequencial_produto,
                                       pr.descricao,
                                       al.codigo_empresa,
                                       al.codigo_almoxarifado,
                                       pr.codigo_material,
                                       g.codigo_grupo,
                                       g.nome nome_grupo,
                                       g.codigo_familia,
                                       (select quantidade from table (lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_inicial)-1)))quantidade_estoque_inicial,
                                       nvl(lirva_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_inicial) -1),0) peso_estoque_inicial,
                                       round(nvl((lirva_mat.custo_medio(m.codigo_material, to_date(:data_inicial)-1, al.codigo_empresa) * lirva_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_inicial)-1)),0),6) valor_estoque_inicial,
                                       (select quantidade from table (lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_final))))quantidade_estoque_final,
                                       nvl(lirva_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_final)),0) peso_estoque_final,
                                       round(nvl((lirva_mat.custo_medio(m.codigo_material, to_date(:data_final), al.codigo_empresa) * lirva_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_final))),0),6) valor_estoque_final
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
                                   and m.aplicacao_direta <> 1) tmp
                         group by tmp.codigo_grupo,
                                  tmp.nome_grupo,
                                  tmp.codigo_familia
                        having sum(tmp.quantidade_estoque_inicial) <>0
                            or sum(tmp.peso_estoque_inicial) <>0
                            or sum(tmp.valor_estoque_inicial) <>0
                            or sum(tmp.quantidade_estoque_final) <>0
                            or sum(tmp.peso_estoque_final) <>0
                            or sum(tmp.valor_estoque_final) <>0
                         order by tmp.codigo_grupo) estoques
                union all
                /* COMPRAS */
                select compras.codigo_grupo,
                       compras.nome_grupo,
                       compras.codigo_familia,
                       0 quantidade_estoque_inicial,
                       0 peso_estoque_inicial,
                       0 valor_estoque_inicial,
                       compras.compra_quantidade,
                       compras.compra_peso,
                       compras.compra_valor,
                       0 venda_quantidade,
                       0 venda_peso,
                       0 venda_valor,
                       0 quantidade_estoque_final,
                       0 peso_estoque_final,
                       0 valor_estoque_final
                  from (select f.codigo_familia,
                               g.codigo_grupo,
                               g.nome nome_grupo,
                               sum(i.quantidade * (t.valor / n.valor_total) * (ctp.valor / t.valor) ) compra_quantidade,
                               sum(lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada) * (t.valor / n.valor_total) * (ctp.valor / t.valor)) compra_peso,
                               sum((nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0) - nvl(i.desconto_nota,0) ) * (t.valor / n.valor_total) * (ctp.valor / t.valor)) compra_valor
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
                         group by f.codigo_familia,
                                  g.codigo_grupo,
                                  g.nome
                        having sum(i.quantidade * (t.valor / n.valor_total) * (ctp.valor / t.valor) ) <>0
                            or sum(lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada) * (t.valor / n.valor_total) * (ctp.valor / t.valor)) <>0
                            or sum((nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0) - nvl(i.desconto_nota,0) ) * (t.valor / n.valor_total) * (ctp.valor / t.valor)) <>0) compras
                union all
                /* VENDAS */
                select vendas.codigo_grupo,
                       vendas.nome_grupo,
                       vendas.codigo_familia,
                       0 quantidade_estoque_inicial,
                       0 peso_estoque_inicial,
                       0 valor_estoque_inicial,
                       0 compra_quantidade,
                       0 compra_peso,
                       0 compra_valor,
                       vendas.venda_quantidade,
                       vendas.venda_peso,
                       vendas.venda_valor,
                       0 quantidade_estoque_final,
                       0 peso_estoque_final,
                       0 valor_estoque_final
                  from (select g.codigo_familia,
                               g.codigo_grupo,
                               NVL(g.nome, 'TITULOS AVULSOS') nome_grupo,
                               sum(inf.quantidade_volumes * (t.valor / ns.valor_total)) venda_quantidade,
                               sum(inf.quantidade * (t.valor / ns.valor_total)) venda_peso,
                               sum(decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) )) venda_valor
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
                         group by g.codigo_familia,
                                  g.codigo_grupo,
                                  g.nome
                        having sum(inf.quantidade_volumes * (t.valor / ns.valor_total)) <>0
                            or sum(inf.quantidade * (t.valor / ns.valor_total)) <>0
                            or sum(decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) )) <>0) vendas
               ) movimentacao
         group by movimentacao.codigo_familia,
                  movimentacao.codigo_grupo,
                  movimentacao.nome_grupo) mov
 order by mov.codigo_familia,
          mov.codigo_grupo
