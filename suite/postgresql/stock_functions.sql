-- The stock functions of the report's statements on PostgreSQL: each a
-- look-up of the latest row on or before a date, through the tables'
-- primary keys and indexes (suite/sql/report_schema.sql).

-- table(lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(empresa, almoxarifado, material, data)):
-- the quantity of the latest balance on or before the date, one row at most.
-- PL/pgSQL, which the planner does not inline: the company is a parameter
-- of the function's own statement, known when that statement starts, so
-- PostgreSQL keeps only the company's partition before it connects to any
-- shard. Inlined (a SQL function), the company would be the calling row's,
-- pruned only while the statement runs, after postgres_fdw has connected
-- to every shard: a report of one server's companies would need them all.
CREATE OR REPLACE FUNCTION lirva_mat.pkg_saldo_estoque__ppl_saldo_estoque_atual(
    empresa double precision, almoxarifado double precision, material double precision,
    data timestamp) RETURNS TABLE (quantidade double precision)
  LANGUAGE plpgsql STABLE ROWS 1 AS
$$ BEGIN
  RETURN QUERY SELECT s.quantidade FROM lirva_mat.saldo_estoque s
    WHERE s.codigo_empresa = $1 AND s.codigo_almoxarifado = $2 AND s.codigo_material = $3
      AND s.data <= $4
    ORDER BY s.data DESC LIMIT 1;
END $$;

-- The weight in stock of a material in a warehouse on a date.
CREATE OR REPLACE FUNCTION lirva_mat.estoque_atual_almoxarifado(
    material double precision, almoxarifado double precision, data timestamp)
  RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT s.peso FROM lirva_mat.saldo_estoque s
    WHERE s.codigo_almoxarifado = $2 AND s.codigo_material = $1 AND s.data <= $3
    ORDER BY s.data DESC LIMIT 1 $$;

-- The average cost of a material in a company on a date.
CREATE OR REPLACE FUNCTION lirva_mat.custo_medio(
    material double precision, data timestamp, empresa double precision)
  RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT c.custo_medio FROM lirva_mat.custo_medio_historico c
    WHERE c.codigo_material = $1 AND c.codigo_empresa = $3 AND c.data <= $2
    ORDER BY c.data DESC LIMIT 1 $$;

-- A quantity in the material's unit: times the unit's factor, unchanged
-- without one.
CREATE OR REPLACE FUNCTION lirva_mat.pkg_conta_corrente_estoque__quantidade_convertida(
    material double precision, quantidade double precision, unidade text)
  RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN $2 IS NULL THEN NULL
               WHEN $1 IS NULL OR $3 IS NULL THEN $2
               ELSE $2 * COALESCE((SELECT u.fator FROM lirva_mat.unidade_conversao u
                                    WHERE u.codigo_material = $1 AND u.unidade = $3), 1) END $$;

-- The same as a table of exactly one row, which the translator joins
-- laterally where the call is an aggregate's argument (a sum over purchase
-- items): the planner inlines it and joins unidade_conversao once, by hash,
-- instead of calling the function for every item.
CREATE OR REPLACE FUNCTION lirva_mat.pkg_conta_corrente_estoque__quantidade_convertida__linha(
    material double precision, quantidade double precision, unidade text)
  RETURNS TABLE (valor double precision) LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN $2 IS NULL THEN NULL
               WHEN $1 IS NULL OR $3 IS NULL THEN $2
               ELSE $2 * COALESCE(u.fator, 1) END
     FROM (SELECT 1) um
     LEFT JOIN lirva_mat.unidade_conversao u ON u.codigo_material = $1 AND u.unidade = $3 $$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA lirva_mat TO lirva_user;
GRANT SELECT ON ALL TABLES IN SCHEMA lirva_fis, lirva_fin, lirva_mat, lirva_ger, lirva_ven, lirva_nfe TO lirva_user;
