SELECT * FROM (
select codigo_empresa, razao_social "Nome" from lirva_fis.empresa where codigo_empresa = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */