SELECT T.*  FROM (
select codigo_empresa, razao_social from lirva_fis.empresa
) T 
/* Clausula WHERE */
WHERE "CODIGO_EMPRESA" >= '2'
/* Clausula ORDER BY */
 AND CODIGO_EMPRESA = 2