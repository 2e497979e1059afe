select count(distinct grupo), count(*), avg(valor), min(valor), max(valor)
  from (select 1 grupo, 10 valor from dual union all select 1, 5 from dual union all select 2, 3 from dual)