/* Composicao de um total do demonstrativo (receita liquida, CMV, lucros):
   as figuras que ele soma, cada uma como impressa e com o sinal que o
   demonstrativo lhe da; ate 12 parcelas, as nao usadas com :linhaN nulo. */
select linha,
       sinal,
       valor
  from (
        select 1 ordem, :linha1 linha, :sinal1 sinal, :valor1 valor from lirva.dual where :linha1 is not null
        union all
        select 2 ordem, :linha2 linha, :sinal2 sinal, :valor2 valor from lirva.dual where :linha2 is not null
        union all
        select 3 ordem, :linha3 linha, :sinal3 sinal, :valor3 valor from lirva.dual where :linha3 is not null
        union all
        select 4 ordem, :linha4 linha, :sinal4 sinal, :valor4 valor from lirva.dual where :linha4 is not null
        union all
        select 5 ordem, :linha5 linha, :sinal5 sinal, :valor5 valor from lirva.dual where :linha5 is not null
        union all
        select 6 ordem, :linha6 linha, :sinal6 sinal, :valor6 valor from lirva.dual where :linha6 is not null
        union all
        select 7 ordem, :linha7 linha, :sinal7 sinal, :valor7 valor from lirva.dual where :linha7 is not null
        union all
        select 8 ordem, :linha8 linha, :sinal8 sinal, :valor8 valor from lirva.dual where :linha8 is not null
        union all
        select 9 ordem, :linha9 linha, :sinal9 sinal, :valor9 valor from lirva.dual where :linha9 is not null
        union all
        select 10 ordem, :linha10 linha, :sinal10 sinal, :valor10 valor from lirva.dual where :linha10 is not null
        union all
        select 11 ordem, :linha11 linha, :sinal11 sinal, :valor11 valor from lirva.dual where :linha11 is not null
        union all
        select 12 ordem, :linha12 linha, :sinal12 sinal, :valor12 valor from lirva.dual where :linha12 is not null
       ) parcelas
 order by ordem
