select m.id, o.descricao from lirva_fin.movimento m left join lirva_ger.objeto o on o.codigo = m.objeto
 where m.id < 3 order by m.id desc