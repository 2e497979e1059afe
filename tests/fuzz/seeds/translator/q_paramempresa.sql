select *
from lirva_ger.param_balanco_empresa
where codigo_empresa in (select numero from lirva.clausula_in c where c.chave = 1)
