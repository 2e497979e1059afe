/* Demonstrativo do resultado: das receitas de vendas ao lucro bruto atualizado
   CLAUSULA_IN: 1 = EMPRESA */
select sum(receitas_vendas) receitas_vendas,
       sum(devolucao_vendas) devolucao_vendas,
       (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0)) receita_liquida,
       sum(estoque_inicial) estoque_inicial,
       sum(compras) compras,
       sum(devolucao_compras) devolucao_compras,
       sum(estoque_final) estoque_final,
       nvl(sum(estoque_inicial),0)
       + nvl(sum(compras),0)
       - nvl(sum(devolucao_compras),0)
       - nvl(sum(estoque_final),0) cmv,
       (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0))
       - (nvl(sum(estoque_inicial),0)
          + nvl(sum(compras),0)
          - nvl(sum(devolucao_compras),0)
          - nvl(sum(estoque_final),0)) lucro_bruto,
       nvl(sum(descontos_concedidos),0) descontos_concedidos,
       nvl(sum(juros_cobrados),0) juros_cobrados,
       nvl(sum(abatimento_concedido),0) abatimento_concedido,
       nvl(sum(abatimento_acordo),0) abatimento_acordo,
       nvl(sum(baixa_cancelamento),0) baixa_cancelamento,
       nvl(sum(baixa_cancelamento_pagar),0) baixa_cancelamento_pagar,
       nvl(sum(descontos_obtidos),0) descontos_obtidos,
       nvl(sum(juros_pagos),0) juros_pagos,
       nvl(sum(receitas_diversas),0) receitas_diversas,
       nvl(sum(ajustes_cc),0) ajustes_cc,
       (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0))
       - (nvl(sum(estoque_inicial),0)
          + nvl(sum(compras),0)
          - nvl(sum(devolucao_compras),0)
          - nvl(sum(estoque_final),0))
       - nvl(sum(descontos_concedidos),0)
       + nvl(sum(juros_cobrados),0)
       - nvl(sum(abatimento_concedido),0)
       - nvl(sum(abatimento_acordo),0)
       - nvl(sum(baixa_cancelamento),0)
       + nvl(sum(baixa_cancelamento_pagar),0)
       + nvl(sum(descontos_obtidos),0)
       - nvl(sum(juros_pagos),0)
       + nvl(sum(receitas_diversas),0)
       + nvl(sum(ajustes_cc),0) lucro_bruto_atualizado
  from (
        /* VALORES PARAMETRIZADOS */
        select :receitas_vendas receitas_vendas,
               to_number(null) devolucao_vendas,
               :estoque_inicial estoque_inicial,
               :compras compras,
               to_number(null) devolucao_compras,
               :estoque_final estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from dual
        union all
        /* DEVOLUCAO VENDAS */
        select to_number(null) receitas_vendas,
               sum(ne.valor_total) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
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
               lirva_mat.nota_entrada ne
         where c.codigo_cliente = b.codigo_cliente
           and b.sequencial_nota_entrada = ne.sequencial_nota_entrada
           and ne.data_entrada between :data_inicial and :data_final
           and ne.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
        union all
        /* DEVOLUCAO COMPRAS */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               sum(ns.valor_total) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_mat.nota_devolucao d,
               lirva_mat.fornecedor f,
               lirva_mat.nota_saida ns
         where ns.sequencial_nota_saida = d.sequencial_nota_saida
           and f.codigo_fornecedor(+) = ns.codigo_fornecedor
           and ns.situacao = 'I'
           and ns.data_emissao between :data_inicial and :data_final
           and ns.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
        union all
        /* BAIXA TIPO CANCELAMENTO */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               sum(r.valor_bruto) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.especie_titulo et,
               lirva_fin.recebimento_fatura r,
               lirva_fin.tipo_baixa tb
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and tb.tipo not in ('V', 'CD')
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and r.data between :data_inicial and :data_final
        union all
        /* ABATIMENTOS */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               sum(to_number(i.complemento)) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.instrucao_titulo i,
               lirva_fin.instrucao_cobranca ic
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = i.sequencial_titulo_receber
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and i.data between :data_inicial and :data_final
           and ic.campo_modificacao = 'A'
           and ic.tipo_modificacao = 'A'
           and ic.codigo_instrucao_cobranca not in (12,36)
        union all
        /* ABATIMENTOS - ACORDO COMERCIAL */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               sum(to_number(i.complemento)) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.instrucao_titulo i,
               lirva_fin.instrucao_cobranca ic
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = i.sequencial_titulo_receber
           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
           and i.data between :data_inicial and :data_final
           and ic.campo_modificacao = 'A'
           and ic.tipo_modificacao = 'A'
           and ic.codigo_instrucao_cobranca = 36
        union all
        /* LIQUIDACOES - RECEBER */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               sum(r.desconto1 + r.desconto2) descontos_concedidos,
               sum(r.acrescimo1 + r.acrescimo2) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.especie_titulo et,
               lirva_fin.recebimento_titulo r,
               lirva_fin.movimento_bancario m,
               lirva_fin.conta_corrente cc,
               lirva_fin.tipo_baixa tb
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and et.sequencial_especie_titulo = t.sequencial_especie_titulo
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and t.origem in ('F','O','D','T')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and r.data between :data_inicial and :data_final
           and r.sequencial_movimento_bancario = m.sequencial_movimento_bancario
           and not exists (select * from lirva_fin.credito_identificado cid where cid.id_recebimento_titulo = r.id_recebimento_titulo)
        union all
        /* OUTRAS RECEITAS */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               sum(t.valor) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and t.origem = 'D'
           and t.data_emissao between :data_inicial and :data_final
           and not exists (select * from lirva_mat.nota_devolucao d where d.sequencial_nota_saida = ns.sequencial_nota_saida)
        union all
        /* LIQUIDACOES FORNECEDORES */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               sum( round((pg.desconto1 + pg.desconto2) * (ctp.valor / t.valor ),2)) descontos_obtidos,
               sum(pg.acrescimo1 + pg.acrescimo2) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.pagamento_titulo pg,
               lirva_fin.movimento_bancario m,
               lirva_fin.conta_corrente cc,
               lirva_fin.tipo_baixa tb
         where c.conta = ctp.codigo_empenho
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and ctp.codigo_empenho = 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
           and f.codigo_fornecedor = t.codigo_fornecedor
           and t.origem <> 'A'
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and m.sequencial_movimento_bancario = pg.sequencial_movimento_bancario
           and tb.codigo_tipo_baixa = pg.codigo_tipo_baixa
           and t.sequencial_titulo_pagar = pg.sequencial_titulo_pagar
           and pg.data between :data_inicial and :data_final
        union all
        /* LIQUIDACOES - ADTO CLIENTES E CREDITOS INDEFINIDOS */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               sum(r.acrescimo1 + r.acrescimo2) - sum(r.desconto1 + r.desconto2) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.recebimento_titulo r,
               lirva_fin.conta_corrente cc,
               lirva_fin.movimento_bancario m,
               lirva_fin.credito_identificado cid,
               lirva_fin.credito_indefinido ci,
               lirva_fin.tipo_baixa tb
         where c.codigo_cliente = t.codigo_cliente
           and es.id_especie_cobranca = t.id_especie_cobranca
           and e.conta = t.codigo_empenho
           and nvl(ns.situacao,'I') = 'I'
           and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
           and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and tb.codigo_tipo_baixa = r.codigo_tipo_baixa
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and t.origem in ('F','O','D')
           and t.sequencial_titulo_receber = r.sequencial_titulo_receber
           and m.sequencial_movimento_bancario = ci.sequencial_movimento_bancario
           and ci.id_credito_indefinido = cid.id_credito_indefinido
           and cid.id_recebimento_titulo = r.id_recebimento_titulo
           and r.data between :data_inicial and :data_final
        union all
        /* BAIXA CANCELAMENTO - FORNECEDORES (exceto conversoes e devolucoes) */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               sum(round(pg.valor_bruto * (ctp.valor / t.valor ),2))  baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.pagamento_fatura pg,
               lirva_fin.tipo_baixa tb
         where c.conta = ctp.codigo_empenho
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and ctp.codigo_empenho = 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
           and f.codigo_fornecedor = t.codigo_fornecedor
           and t.origem <> 'A'
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and tb.tipo not in ('V', 'CD')
           and not exists (select * from lirva_mat.nota_devolucao_abatimento da where da.id_pagamento_fatura = pg.id_pagamento_fatura)
           and tb.codigo_tipo_baixa = pg.codigo_tipo_baixa
           and t.sequencial_titulo_pagar = pg.sequencial_titulo_pagar
           and pg.data between :data_inicial and :data_final
        union all
        /* ABATIMENTOS - FORNECEDORES */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               sum(round(to_number(h.complemento) * (ctp.valor / t.valor ),2)) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               to_number(null) ajustes_cc
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.historico_ocorrencia h,
               lirva_fin.ocorrencia_pagar o
         where c.conta = ctp.codigo_empenho
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and ctp.codigo_empenho = 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
           and f.codigo_fornecedor = t.codigo_fornecedor
           and t.origem <> 'A'
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and t.sequencial_titulo_pagar = h.sequencial_titulo_pagar
           and o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
           and o.atualiza_titulo = 1
           and o.campo_modificacao = 'A'
           and o.tipo_modificacao = 'S'
           and o.id_ocorrencia_pagar = 5
           and h.data between :data_inicial and :data_final
        union all
        /* CREDITOS INDEFINIDOS - DIFERENCA */
        select to_number(null) receitas_vendas,
               to_number(null) devolucao_vendas,
               to_number(null) estoque_inicial,
               to_number(null) compras,
               to_number(null) devolucao_compras,
               to_number(null) estoque_final,
               to_number(null) descontos_concedidos,
               to_number(null) juros_cobrados,
               to_number(null) abatimento_concedido,
               to_number(null) abatimento_acordo,
               to_number(null) baixa_cancelamento,
               to_number(null) baixa_cancelamento_pagar,
               to_number(null) descontos_obtidos,
               to_number(null) juros_pagos,
               to_number(null) receitas_diversas,
               m.valor - ci.valor ajustes_cc
          from lirva_fin.movimento_bancario m,
               lirva_fin.especie_movimento e,
               lirva_fin.conta_corrente cc,
               lirva_fin.historico_bancario h,
               lirva_fin.credito_indefinido ci
         where e.codigo_especie_movimento = m.codigo_especie_movimento
           and h.codigo_historico_bancario = m.codigo_historico
           and cc.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and ci.tipo in ('A', 'I')
           and ci.sequencial_movimento_bancario = m.sequencial_movimento_bancario
           and m.data between :data_inicial and :data_final
       ) resultado
