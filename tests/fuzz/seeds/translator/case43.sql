select codigo_empresa from lirva_fis.empresa
 where codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
 order by codigo_empresa