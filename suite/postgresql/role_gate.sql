-- The gate of LIRVA_USER's rights, after every table of the suite exists:
-- each table of the suite's schemas (but Oracle's DUAL) shows and takes
-- rows only in a session that proved the role's password to the server
-- (lirva.sessao_provada, server_objects.sql). Whoever reaches the role
-- without it (SET ROLE lirva_user from psql) has the grants and sees no row.
-- The owner, the administrator, is not subject to the policies.
DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT n.nspname, c.relname
             FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('r', 'p')
              AND n.nspname IN ('lirva', 'lirva_fis', 'lirva_fin', 'lirva_mat', 'lirva_ger',
                                'lirva_ven', 'lirva_nfe')
              AND NOT (n.nspname = 'lirva' AND c.relname = 'dual')
  LOOP
    EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', t.nspname, t.relname);
    EXECUTE format('DROP POLICY IF EXISTS papel_com_senha ON %I.%I', t.nspname, t.relname);
    -- A sub-select, so that the check runs once a statement, not once a row.
    EXECUTE format('CREATE POLICY papel_com_senha ON %I.%I USING ((SELECT lirva.sessao_provada())) '
                   'WITH CHECK ((SELECT lirva.sessao_provada()))', t.nspname, t.relname);
  END LOOP;
END $$;
