select grupo, valor, sum(valor) over () total, sum(valor) over (partition by grupo) por_grupo,
       row_number() over (partition by grupo order by valor desc) linha
  from (select 1 grupo, 10 valor from dual union all select 1, 5 from dual union all select 2, 3 from dual)
 order by grupo, valor