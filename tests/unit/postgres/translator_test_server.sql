-- The translator scripts' test server on PostgreSQL, the same objects as the
-- embedded one (tests/unit/translator/TranslatorTestServer.cpp): the suite's
-- schemas empty, the company and national-settings calls, a permission that
-- hides company 99, two package functions and the stock table function over
-- lirva_mat.saldo_teste, which a script creates when it needs it.
CREATE SCHEMA lirva;
CREATE SCHEMA lirva_fis;
CREATE SCHEMA lirva_fin;
CREATE SCHEMA lirva_mat;
CREATE SCHEMA lirva_ger;
CREATE SCHEMA lirva_ven;
CREATE SCHEMA lirva_nfe;
-- Everyone reads and writes everything here, as on the embedded test server.
DO $$ DECLARE s text; BEGIN
  FOREACH s IN ARRAY ARRAY['lirva', 'lirva_fis', 'lirva_fin', 'lirva_mat', 'lirva_ger', 'lirva_ven', 'lirva_nfe'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO PUBLIC', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT ALL ON TABLES TO PUBLIC', s);
  END LOOP;
END $$;

CREATE FUNCTION lirva.pkg_lirva__get_empresa() RETURNS bigint LANGUAGE sql STABLE AS
$$ SELECT NULLIF(current_setting('lirva.empresa', true), '')::bigint $$;
CREATE FUNCTION lirva.pkg_lirva__set_empresa(empresa double precision) RETURNS void LANGUAGE sql AS
$$ SELECT set_config('lirva.empresa', COALESCE(round(empresa)::bigint::text, ''), false); $$;
CREATE FUNCTION lirva.set_nls_parameters() RETURNS void LANGUAGE sql AS
$$ SELECT set_config('lirva.nls_date_format', 'DD/MM/YYYY', false),
          set_config('lirva.nls_decimal', ',', false),
          set_config('lirva.nls_group', '.', false); $$;
CREATE FUNCTION lirva.permissao_empresa(empresa double precision) RETURNS integer LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN empresa = 99 THEN 0 ELSE 1 END $$;
CREATE FUNCTION lirva.pkg_teste__dobro(n double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT n * 2 $$;
CREATE FUNCTION lirva.pkg_teste__falha() RETURNS void LANGUAGE plpgsql AS
$$ BEGIN RAISE EXCEPTION 'ORA-20001: falha de teste'; END $$;
CREATE FUNCTION lirva_mat.pkg_saldo_estoque__ppl_saldo_estoque_atual(
    empresa double precision, almoxarifado double precision, material double precision, data timestamp)
  RETURNS TABLE (quantidade double precision) LANGUAGE plpgsql STABLE AS
$$ BEGIN
  RETURN QUERY SELECT s.quantidade::double precision FROM lirva_mat.saldo_teste s
   WHERE s.codigo_empresa = $1 AND s.codigo_almoxarifado = $2
     AND s.codigo_material = $3 AND s.data = $4;
END $$;

-- The role and its password (a fixture value, as on the embedded test server).
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'lirva_user') THEN
    CREATE ROLE lirva_user NOLOGIN;
  END IF;
END $$;
-- A fixed challenge (one iteration, a fixed salt and nonce) and the SCRAM
-- proof of TESTE123 for it, so that the driver's role exchange runs as on
-- the suite's server.
CREATE FUNCTION lirva.role_challenge(role text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN
  IF upper(role) <> 'LIRVA_USER' THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', upper(role);
  END IF;
  RETURN '1:bGlydmEtdGVzdC1zYWx0IQ==:Zml4ZWQtbm9uY2Utb2YtdGhlLXRlc3Rz';
END $$;
CREATE FUNCTION lirva.enable_role(role text, proof text) RETURNS integer
  LANGUAGE plpgsql AS
$$ BEGIN
  IF upper(role) <> 'LIRVA_USER' OR proof IS DISTINCT FROM 'GvdxV4RlLm78RyKZxYd0VPYkmS0NkmdIJ7+NgDiarPI=' THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', upper(role);
  END IF;
  RETURN 1;
END $$;

-- The session's selection lists and session rows, as the suite keeps them.
CREATE FUNCTION lirva.open_session() RETURNS void LANGUAGE plpgsql AS
$$ BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS clausula_in (
    chave integer, numero double precision, data timestamp(0), caracter varchar(4000));
  CREATE TEMPORARY TABLE IF NOT EXISTS lirva_session (
    name varchar(200), c_value varchar(4000), n_value double precision);
END $$;

-- A selection list's numbers, as the suite gives them (server_objects.sql).
CREATE FUNCTION lirva.clausula_in__numeros(p_chave integer) RETURNS double precision[]
  LANGUAGE plpgsql IMMUTABLE AS
$$ BEGIN
  RETURN COALESCE((SELECT array_agg(c.numero) FROM pg_temp.clausula_in c WHERE c.chave = p_chave),
                  '{}');
END $$;
