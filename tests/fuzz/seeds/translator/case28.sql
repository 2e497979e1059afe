select g.familia, g.grupo, nvl(g.nome, 'TITULOS AVULSOS') nome_grupo,
       sum(decode(ns.id_nota, null, t.valor, t.valor * (inf.total_item / ns.total))) venda
  from lirva_mat.grupo g, lirva_mat.material m, lirva_nfe.item inf, lirva_mat.nota ns,
       lirva_fin.relac rt, lirva_fin.titulo t
 where g.grupo(+) = m.grupo
   and g.familia(+) = m.familia
   and m.material(+) = inf.material
   and inf.id_nfe(+) = ns.id_nfe
   and ns.id_nota(+) = rt.id_nota
   and rt.id_titulo(+) = t.id
   and nvl(ns.situacao, 'I') = 'I'
   and t.origem = 'F'
 group by g.familia, g.grupo, g.nome
 order by g.familia, g.grupo