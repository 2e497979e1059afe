select m.id from lirva_fin.movimento m, lirva_ger.objeto o
 where o.codigo(+) = m.objeto and o.descricao = 'LOJA'