select count(*), count(o.codigo) from lirva_fin.movimento m, lirva_ger.objeto o
 where o.codigo(+) = decode(:listar, 1, m.objeto, null)