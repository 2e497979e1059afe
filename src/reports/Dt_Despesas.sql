/* Detalhe das despesas: os lancamentos de cada fonte de Qr_DespesaContabil,
   um por movimento bancario, pagamento repartido pelo custo do titulo ou
   vencimento de adiantamento, com a conta e (:listar_objeto_custo = 1) o
   objeto de custo como o demonstrativo de despesas os agrupa; o valor e o
   credito menos o debito, como o saldo da linha.
   :filtra_conta = 1 restringe a conta :codigo_conta e ao objeto de custo
   :codigo_objeto_custo (-1: sem objeto de custo).
   CLAUSULA_IN: 1 = EMPRESA */
select origem,
       data,
       documento,
       codigo_conta,
       descricao_conta,
       codigo_objeto_custo,
       nvl(descricao_objeto_custo, 'SEM OBJETO DE CUSTO') descricao_objeto_custo,
       valor_credito credito,
       valor_debito debito,
       nvl(valor_credito,0) - nvl(valor_debito,0) valor
  from (
        /* CONTRA PARTIDA DRE - MOVIMENTO BANCARIO */
        select 'MOVIMENTO BANCARIO' origem,
               m.data,
               m.sequencial_movimento_bancario documento,
               c.conta codigo_conta,
               c.descricao descricao_conta,
               o.codigo_objeto_custo,
               o.descricao descricao_objeto_custo,
               decode(e.tipo,'C',m.valor) valor_credito,
               decode(e.tipo,'D',m.valor) valor_debito
          from lirva_fin.movimento_bancario m,
               lirva_fin.especie_movimento e,
               lirva_fin.conta_corrente cc,
               lirva_fin.historico_bancario h,
               lirva_fis.conta_contabil c,
               lirva_ger.objeto_custo o
         where e.codigo_especie_movimento = m.codigo_especie_movimento
           and h.codigo_historico_bancario = m.codigo_historico
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and cc.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and m.data between :data_inicial and :data_final
           and e.tipo in ('C', 'D')
           and o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,m.codigo_objeto_custo,null)
           and c.conta not in (1074)
           and c.conta = NVL(m.codigo_empenho,h.codigo_empenho)
           and h.transferencia = 0
           and cc.sequencial_conta_corrente not in (66, 76) /* contas correntes do lucro e prejuizo do periodo */
           and m.origem not in ('P','R')
        union all
        /* PAGAMENTOS DESPESAS - CONTRA PARTIDA EM DRE */
        select 'PAGAMENTO' origem,
               m.data,
               t.sequencial_titulo_pagar documento,
               c.conta codigo_conta,
               c.descricao descricao_conta,
               o.codigo_objeto_custo,
               o.descricao descricao_objeto_custo,
               to_number(null) valor_credito,
               pg.valor_liquido * (ctp.valor / t.valor) valor_debito
          from lirva_fin.movimento_bancario m,
               lirva_fin.especie_movimento e,
               lirva_fin.conta_corrente cc,
               lirva_fin.historico_bancario h,
               lirva_fis.conta_contabil c,
               lirva_ger.objeto_custo o,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_fin.titulo_pagar t,
               lirva_fin.pagamento_titulo pg
         where e.codigo_especie_movimento = m.codigo_especie_movimento
           and h.codigo_historico_bancario = m.codigo_historico
           and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
           and cc.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and m.data between :data_inicial and :data_final
           and o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)
           and c.conta = ctp.codigo_empenho
           and ctp.codigo_empenho <> 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
           and ctp.codigo_empenho not in (49,362,1021,1006,1008,1061,128,1067,1071,1073) /* emprestimos */
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and t.origem <> 'A'
           and t.sequencial_titulo_pagar = pg.sequencial_titulo_pagar
           and pg.sequencial_movimento_bancario = m.sequencial_movimento_bancario
        union all
        /* CONTRA PARTIDA DRE - COMPENSACAO DE ADTO FORNECEDORES */
        select 'ADIANTAMENTO' origem,
               n.data_entrada data,
               t.sequencial_titulo_pagar documento,
               c.conta codigo_conta,
               c.descricao descricao_conta,
               o.codigo_objeto_custo,
               o.descricao descricao_objeto_custo,
               to_number(null) valor_credito,
               vn.valor_pago * (ctp.valor / t.valor ) valor_debito
          from lirva_fin.titulo_pagar t,
               lirva_ger.objeto_custo o,
               lirva_fis.conta_contabil c,
               lirva_fin.custo_titulo_pagar ctp,
               lirva_mat.fornecedor f,
               lirva_fin.adiantamento_fornecedor adf,
               lirva_mat.vencimentos_nota vn,
               lirva_mat.nota_entrada n
         where o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)
           and c.conta = ctp.codigo_empenho
           and ctp.codigo_empenho <> 57 /* fixo ate o grupo financeiro receber o tipo de passivo "P" */
           and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
           and f.codigo_fornecedor = t.codigo_fornecedor
           and t.codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
           and t.sequencial_titulo_pagar = adf.sequencial_titulo_pagar
           and adf.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
           and vn.sequencial_nota_entrada = n.sequencial_nota_entrada
           and n.data_entrada between :data_inicial and :data_final
       ) despesas
 where :filtra_conta = 0
    or (codigo_conta = :codigo_conta
        and nvl(codigo_objeto_custo, -1) = :codigo_objeto_custo)
 order by codigo_objeto_custo,
          codigo_conta,
          data,
          documento
