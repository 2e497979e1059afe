/* Detalhe dos outros resultados de Qr_LucroBrutoAtualizado (descontos, juros,
   abatimentos, baixas, receitas diversas, ajustes de conta corrente): as linhas
   de cada fonte que soma a figura :figura, uma por liquidacao, instrucao,
   ocorrencia ou movimento, com o valor que a fonte soma (arredondado por linha
   onde ela arredonda). Mesmas tabelas e condicoes das fontes.
   CLAUSULA_IN: 1 = EMPRESA */
select fonte,
       data,
       documento,
       valor
  from (
        /* BAIXA TIPO CANCELAMENTO */
        select 'BAIXA TIPO CANCELAMENTO' fonte,
               r.data data,
               t.sequencial_titulo_receber documento,
               r.valor_bruto valor
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.especie_titulo et,
               lirva_fin.recebimento_fatura r,
               lirva_fin.tipo_baixa tb
         where :figura = 'BAIXA_CANCELAMENTO'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'ABATIMENTOS' fonte,
               i.data data,
               t.sequencial_titulo_receber documento,
               to_number(i.complemento) valor
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.instrucao_titulo i,
               lirva_fin.instrucao_cobranca ic
         where :figura = 'ABATIMENTO_CONCEDIDO'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'ABATIMENTOS - ACORDO COMERCIAL' fonte,
               i.data data,
               t.sequencial_titulo_receber documento,
               to_number(i.complemento) valor
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt,
               lirva_fin.instrucao_titulo i,
               lirva_fin.instrucao_cobranca ic
         where :figura = 'ABATIMENTO_ACORDO'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'LIQUIDACOES - RECEBER' fonte,
               r.data data,
               t.sequencial_titulo_receber documento,
               r.desconto1 + r.desconto2 valor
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
         where :figura = 'DESCONTOS_CONCEDIDOS'
           and c.codigo_cliente = t.codigo_cliente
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
        /* LIQUIDACOES - RECEBER */
        select 'LIQUIDACOES - RECEBER' fonte,
               r.data data,
               t.sequencial_titulo_receber documento,
               r.acrescimo1 + r.acrescimo2 valor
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
         where :figura = 'JUROS_COBRADOS'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'OUTRAS RECEITAS' fonte,
               t.data_emissao data,
               t.sequencial_titulo_receber documento,
               t.valor valor
          from lirva_fin.titulo_receber t,
               lirva_fin.cliente c,
               lirva_fis.conta_contabil e,
               lirva_fin.especie_cobranca es,
               lirva_mat.nota_saida ns,
               lirva_fin.relacionamento_titulo_receber rt
         where :figura = 'RECEITAS_DIVERSAS'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'LIQUIDACOES FORNECEDORES' fonte,
               pg.data data,
               t.sequencial_titulo_pagar documento,
               round((pg.desconto1 + pg.desconto2) * (ctp.valor / t.valor ),2) valor
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.pagamento_titulo pg,
               lirva_fin.movimento_bancario m,
               lirva_fin.conta_corrente cc,
               lirva_fin.tipo_baixa tb
         where :figura = 'DESCONTOS_OBTIDOS'
           and c.conta = ctp.codigo_empenho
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
        /* LIQUIDACOES FORNECEDORES */
        select 'LIQUIDACOES FORNECEDORES' fonte,
               pg.data data,
               t.sequencial_titulo_pagar documento,
               pg.acrescimo1 + pg.acrescimo2 valor
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.pagamento_titulo pg,
               lirva_fin.movimento_bancario m,
               lirva_fin.conta_corrente cc,
               lirva_fin.tipo_baixa tb
         where :figura = 'JUROS_PAGOS'
           and c.conta = ctp.codigo_empenho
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
        select 'LIQUIDACOES - ADTO CLIENTES E CREDITOS INDEFINIDOS' fonte,
               r.data data,
               t.sequencial_titulo_receber documento,
               nvl(r.acrescimo1 + r.acrescimo2, 0) - nvl(r.desconto1 + r.desconto2, 0) valor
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
         where :figura = 'JUROS_COBRADOS'
           and c.codigo_cliente = t.codigo_cliente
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
        select 'BAIXA CANCELAMENTO - FORNECEDORES (exceto conversoes e devolucoes)' fonte,
               pg.data data,
               t.sequencial_titulo_pagar documento,
               round(pg.valor_bruto * (ctp.valor / t.valor ),2) valor
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.pagamento_fatura pg,
               lirva_fin.tipo_baixa tb
         where :figura = 'BAIXA_CANCELAMENTO_PAGAR'
           and c.conta = ctp.codigo_empenho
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
        select 'ABATIMENTOS - FORNECEDORES' fonte,
               h.data data,
               t.sequencial_titulo_pagar documento,
               round(to_number(h.complemento) * (ctp.valor / t.valor ),2) valor
          from lirva_fin.titulo_pagar t,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fis.conta_contabil c,
               lirva_mat.fornecedor f,
               lirva_fin.historico_ocorrencia h,
               lirva_fin.ocorrencia_pagar o
         where :figura = 'DESCONTOS_OBTIDOS'
           and c.conta = ctp.codigo_empenho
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
        select 'CREDITOS INDEFINIDOS - DIFERENCA' fonte,
               m.data data,
               m.sequencial_movimento_bancario documento,
               m.valor - ci.valor valor
          from lirva_fin.movimento_bancario m,
               lirva_fin.especie_movimento e,
               lirva_fin.conta_corrente cc,
               lirva_fin.historico_bancario h,
               lirva_fin.credito_indefinido ci
         where :figura = 'AJUSTES_CC'
           and e.codigo_especie_movimento = m.codigo_especie_movimento
           and h.codigo_historico_bancario = m.codigo_historico
           and cc.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and ci.tipo in ('A', 'I')
           and ci.sequencial_movimento_bancario = m.sequencial_movimento_bancario
           and m.data between :data_inicial and :data_final
       ) fontes
 order by data,
          documento
