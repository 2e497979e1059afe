-- The gate of LIRVA_USER's rights, after every table of the suite exists:
-- each table of the suite's schemas (but Oracle's DUAL) shows and takes
-- rows only in a session that proved the role's password to the server,
-- that is, whose temporary table lirva_papel_provado is the server's own
-- (made by lirva.enable_role as the suite's owner, server_objects.sql).
-- Whoever reaches the role without it (SET ROLE lirva_user from psql) has
-- the grants and sees no row. The owner, the administrator, is not subject
-- to the policies.
DO $$
DECLARE
  t record;
  -- A sub-select, so that the check runs once a statement, not once a row;
  -- a single catalog look-up written out in the policy (no function call),
  -- as the stock functions run their statements thousands of times a
  -- report. Compared as a number: the planner takes a boolean parameter (and
  -- "<> false", which it folds into one) to keep half the rows of each
  -- table, which over a dozen joined tables makes it expect a few rows and
  -- choose nested loops; "<> 0" it takes to keep nearly all of them. A
  -- policy's expression is bound when it is made: the caller's search_path
  -- changes nothing in it.
  proven text := format(
    '(SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_class c '
    'WHERE c.oid OPERATOR(pg_catalog.=) pg_catalog.to_regclass(%L) '
    'AND c.relowner OPERATOR(pg_catalog.=) %s::pg_catalog.oid) THEN 1 ELSE 0 END) '
    'OPERATOR(pg_catalog.<>) 0',
    'pg_temp.lirva_papel_provado',
    (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user));
BEGIN
  FOR t IN SELECT n.nspname, c.relname
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('r', 'p')
              AND n.nspname IN ('lirva', 'lirva_fis', 'lirva_fin', 'lirva_mat', 'lirva_ger',
                                'lirva_ven', 'lirva_nfe', 'lirva_particao')
              AND NOT (n.nspname = 'lirva' AND c.relname = 'dual')
  LOOP
    EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', t.nspname, t.relname);
    EXECUTE format('DROP POLICY IF EXISTS papel_com_senha ON %I.%I', t.nspname, t.relname);
    EXECUTE format('CREATE POLICY papel_com_senha ON %I.%I USING (%s) WITH CHECK (%s)',
                   t.nspname, t.relname, proven, proven);
  END LOOP;
END $$;
