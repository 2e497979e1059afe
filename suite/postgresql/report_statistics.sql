-- Statistics the planner needs for the report's statements, after the report
-- schema. ANALYZE (the demo's load runs it, autovacuum after that) fills them.

-- A sales invoice counts while it is issued, or where a receivable has none:
-- nvl(ns.situacao, 'I') = 'I' over an outer join. Without statistics on the
-- expression the planner takes it for a rare value (half a percent) and
-- joins the receivables and invoices in nested loops; nearly every one
-- passes.
CREATE STATISTICS IF NOT EXISTS lirva_mat.st_nota_saida_situacao
  ON (COALESCE(situacao, 'I')) FROM lirva_mat.nota_saida;
