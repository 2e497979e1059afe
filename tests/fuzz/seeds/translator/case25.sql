select id, case when n > 5 then 'alto' when n is null then 'sem' else 'baixo' end,
       case id when 1 then 'um' else 'outro' end
  from lirva.v
 where id between 1 and 3 and id in (1, 2, 3) and id not in (select 99 from dual)
   and exists (select 1 from lirva.v x where x.id = lirva.v.id)
 order by id