select al.codigo_almoxarifado, m.codigo_material,
       (select quantidade from table (lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_inicial)-1)))quantidade_estoque_inicial
  from lirva_mat.almoxarifado al, lirva_mat.material m
 order by 1, 2