-- The suite's shared server objects on PostgreSQL, in their schemas, after
-- oracle_functions.sql. Tables and columns are created unquoted, so that
-- PostgreSQL's lower-case names are Oracle's upper-case ones to the
-- translator. Users are roles that log in with their own password (checked
-- by the server); LIRVA_USER is a role without login granted to each of
-- them, whose rights on the suite's tables apply only in a session that
-- proved the role's password to the server (below, and role_gate.sql).

CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA lirva_ora;

CREATE SCHEMA IF NOT EXISTS lirva;
CREATE SCHEMA IF NOT EXISTS lirva_fis;
CREATE SCHEMA IF NOT EXISTS lirva_fin;
CREATE SCHEMA IF NOT EXISTS lirva_mat;
CREATE SCHEMA IF NOT EXISTS lirva_ger;
CREATE SCHEMA IF NOT EXISTS lirva_ven;
CREATE SCHEMA IF NOT EXISTS lirva_nfe;

DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'lirva_user') THEN
    CREATE ROLE lirva_user NOLOGIN;
  END IF;
END $$;

REVOKE ALL ON SCHEMA lirva, lirva_fis, lirva_fin, lirva_mat, lirva_ger, lirva_ven, lirva_nfe FROM PUBLIC;
GRANT USAGE ON SCHEMA lirva, lirva_fis, lirva_fin, lirva_mat, lirva_ger, lirva_ven, lirva_nfe TO lirva_user;
-- The calls a session makes before it has enabled the role.
GRANT USAGE ON SCHEMA lirva TO PUBLIC;

-- One-row table, as Oracle's DUAL.
CREATE TABLE lirva.dual (dummy varchar(1));
INSERT INTO lirva.dual (dummy) VALUES ('X');
GRANT SELECT ON lirva.dual TO PUBLIC;

-- ---- the role and its password --------------------------------------------

-- PostgreSQL has no password-protected roles: any member may SET ROLE. So the
-- rights of LIRVA_USER on the suite's tables depend on the session having
-- proven the role's password to the server (the row policies of
-- role_gate.sql). The password itself never reaches the server, not even as
-- a parameter (the driver sends values as literals, and a statement's text
-- lands in the server's log): the server challenges the session with a
-- random nonce, the client answers with a SCRAM-SHA-256 proof (RFC 5802's
-- ClientProof), and the server keeps only the role's verifier.
CREATE TABLE lirva.senha_papel (
  papel        varchar(128) PRIMARY KEY,
  verificador  text NOT NULL  -- SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>
);
REVOKE ALL ON lirva.senha_papel FROM PUBLIC;

CREATE FUNCTION lirva.define_senha_papel(role text, verifier text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = lirva_ora, pg_catalog, pg_temp AS
$$ BEGIN
  IF verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    RAISE EXCEPTION 'ORA-00988: missing or invalid password(s)';
  END IF;
  INSERT INTO lirva.senha_papel (papel, verificador) VALUES (upper(role), verifier)
    ON CONFLICT (papel) DO UPDATE SET verificador = excluded.verificador;
END $$;

-- The server's own state of a session lives in temporary tables that the
-- suite's owner makes (in these SECURITY DEFINER functions) inside the
-- session: only that session sees them, they end with it, and its user can
-- neither write nor drop them. A table of the same name that the user made
-- himself is not the server's (its owner differs).
CREATE FUNCTION lirva.tabela_do_servidor(tabela regclass) RETURNS boolean
  LANGUAGE sql STABLE
  RETURN EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n
                   ON n.nspowner OPERATOR(pg_catalog.=) c.relowner
                  WHERE c.oid OPERATOR(pg_catalog.=) tabela
                    AND n.nspname OPERATOR(pg_catalog.=) 'lirva'::name);

-- The challenge of a role for this session: the verifier's iterations and
-- salt, and a new random nonce, kept for the one answer ("iterations:salt:nonce").
CREATE FUNCTION lirva.role_challenge(role text) RETURNS text
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = lirva_ora, pg_catalog, pg_temp AS
$$
DECLARE
  stored text;
  nonce bytea := gen_random_bytes(18);
BEGIN
  SELECT verificador INTO stored FROM lirva.senha_papel s WHERE s.papel = upper(role);
  IF stored IS NULL THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', upper(role);
  END IF;
  IF to_regclass('pg_temp.lirva_desafio') IS NULL THEN
    CREATE TEMPORARY TABLE lirva_desafio (nonce bytea);
  ELSIF NOT lirva.tabela_do_servidor(to_regclass('pg_temp.lirva_desafio')) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges';
  END IF;
  DELETE FROM pg_temp.lirva_desafio;
  INSERT INTO pg_temp.lirva_desafio (nonce) VALUES (nonce);
  RETURN split_part(stored, '$', 2) || ':' || encode(nonce, 'base64');
END
$$;

-- The answer: StoredKey = H(proof XOR HMAC(StoredKey, nonce)), the nonce
-- used once; and the session's user holds the role. Marks the session as
-- proven (pg_temp.lirva_papel_provado, the server's).
CREATE FUNCTION lirva.enable_role(role text, proof text) RETURNS integer
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = lirva_ora, pg_catalog, pg_temp AS
$$
DECLARE
  stored text;
  stored_key bytea;
  nonce bytea;
  answer bytea;
  signature bytea;
  client_key bytea;
BEGIN
  IF lirva.tabela_do_servidor(to_regclass('pg_temp.lirva_desafio')) THEN
    DELETE FROM pg_temp.lirva_desafio RETURNING lirva_desafio.nonce INTO nonce;
  END IF;
  SELECT verificador INTO stored FROM lirva.senha_papel s WHERE s.papel = upper(role);
  BEGIN
    answer := decode(proof, 'base64');
  EXCEPTION WHEN OTHERS THEN
    answer := NULL;
  END;
  stored_key := decode(split_part(split_part(stored, '$', 3), ':', 1), 'base64');
  IF nonce IS NULL OR stored IS NULL OR answer IS NULL OR length(answer) <> length(stored_key) THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', upper(role);
  END IF;
  signature := hmac(nonce, stored_key, 'sha256');
  client_key := answer;
  FOR i IN 0 .. length(answer) - 1 LOOP
    client_key := set_byte(client_key, i, get_byte(answer, i) # get_byte(signature, i));
  END LOOP;
  IF digest(client_key, 'sha256') <> stored_key THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', upper(role);
  END IF;
  IF NOT pg_has_role(session_user, lower(role), 'MEMBER') THEN
    RAISE EXCEPTION 'ORA-01924: role ''%'' not granted or does not exist', upper(role);
  END IF;
  IF to_regclass('pg_temp.lirva_papel_provado') IS NULL THEN
    CREATE TEMPORARY TABLE lirva_papel_provado (papel text);
    INSERT INTO pg_temp.lirva_papel_provado (papel) VALUES (upper(role));
  ELSIF NOT lirva.tabela_do_servidor(to_regclass('pg_temp.lirva_papel_provado')) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges';
  END IF;
  RETURN 1;
END
$$;

-- ---- keys the server fills -------------------------------------------------

-- After an INSERT of the report's tables: moves a key's identity past the
-- largest key the statement's rows gave (the AFTER trigger of each table
-- with an integer key, postgresDdl), as the embedded server, which takes the
-- largest key plus one, goes on after them. A table partitioned by company
-- (PostgresShards.h) gives a second argument: a trigger there cannot collect
-- the rows routed to a foreign partition, so the largest key of the whole
-- table is read (each partition's on its own server).
CREATE FUNCTION lirva.acompanha_chave() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog
  SET enable_partitionwise_aggregate = on AS
$$
DECLARE
  sequence_name text := pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME),
                                               lower(TG_ARGV[0]));
  top bigint;
BEGIN
  IF TG_NARGS > 1 THEN
    EXECUTE format('SELECT max(%I) FROM %I.%I', lower(TG_ARGV[0]), TG_TABLE_SCHEMA,
                   TG_TABLE_NAME) INTO top;
  ELSE
    EXECUTE format('SELECT max(%I) FROM novos', lower(TG_ARGV[0])) INTO top;
  END IF;
  IF top IS NOT NULL AND top > coalesce(pg_sequence_last_value(sequence_name::regclass), 0) THEN
    PERFORM setval(sequence_name, top);
  END IF;
  RETURN NULL;
END
$$;

-- ---- session state --------------------------------------------------------

-- The selection lists, the session rows and a failed posting's
-- inconsistencies are private to the session: temporary tables, which the
-- translator names for lirva.clausula_in, lirva.lirva_session and
-- lirva_fis.inconsistencia_contabilizacao. Also the inconsistencies staged
-- by the running posting. The driver calls this right after connecting.
CREATE FUNCTION lirva.open_session() RETURNS void
  LANGUAGE plpgsql AS
$$ BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS clausula_in (
    chave integer, numero double precision, data timestamp(0), caracter varchar(4000));
  CREATE INDEX IF NOT EXISTS clausula_in_chave ON pg_temp.clausula_in (chave);
  CREATE TEMPORARY TABLE IF NOT EXISTS lirva_session (
    name varchar(200), c_value varchar(4000), n_value double precision);
  CREATE TEMPORARY TABLE IF NOT EXISTS inconsistencia_pendente (
    codigo_empresa double precision, data timestamp(0), chave double precision,
    especie varchar(60), documento varchar(60), descricao_erro varchar(4000));
  CREATE TEMPORARY TABLE IF NOT EXISTS inconsistencia_contabilizacao (
    codigo_empresa double precision, data timestamp(0), chave double precision,
    especie varchar(60), documento varchar(60), descricao_erro varchar(4000));
  -- The session's user creates them; the role it enables works on them (no
  -- other session can reach another's temporary tables whatever the grant).
  GRANT ALL ON pg_temp.clausula_in, pg_temp.lirva_session, pg_temp.inconsistencia_pendente,
    pg_temp.inconsistencia_contabilizacao TO PUBLIC;
  -- The driver refreshes the statistics of a selection list once it has
  -- changed (ANALYZE, which only the owner may run), and the report's
  -- statements run after SET ROLE LIRVA_USER: the role owns them.
  IF pg_has_role(session_user, 'lirva_user', 'MEMBER') THEN
    ALTER TABLE pg_temp.clausula_in OWNER TO lirva_user;
    ALTER TABLE pg_temp.lirva_session OWNER TO lirva_user;
    ALTER TABLE pg_temp.inconsistencia_pendente OWNER TO lirva_user;
    ALTER TABLE pg_temp.inconsistencia_contabilizacao OWNER TO lirva_user;
  END IF;
  -- The statements join up to a dozen tables, written as Oracle's comma
  -- lists with (+) outer joins and translated into explicit joins: the
  -- planner orders them all only when its collapse limits (8 by default)
  -- cover them, else it keeps the written order past the eighth table.
  -- Just-in-time compilation costs seconds on statements this wide and
  -- saves nothing on tables of this size.
  PERFORM set_config('join_collapse_limit', '16', false),
          set_config('from_collapse_limit', '16', false),
          set_config('jit', 'off', false);
END $$;

-- The numbers of one of the session's selection lists. The statements
-- choose their companies as `codigo_empresa in (select numero from
-- lirva.clausula_in c where c.chave = K)`, which the translator writes as
-- `codigo_empresa = ANY (lirva.clausula_in__numeros(K))`: declared
-- immutable, the call is computed when the statement is planned, and the
-- planner keeps only the partitions of the listed companies, so a statement
-- never reaches a shard that holds none of them (postgres_fdw connects to
-- every partition left in the plan, even one pruned while it runs). That
-- holds because every statement is planned when it is sent: the driver
-- prepares none on the server (psqlODBC's UseServerSidePrepare=0), and no
-- function of the suite calls this one, whose value a kept plan would keep.
-- The semi-join it replaces reads the same rows: the list is the session's
-- own, and a statement is planned and run on the same list.
CREATE FUNCTION lirva.clausula_in__numeros(p_chave integer) RETURNS double precision[]
  LANGUAGE plpgsql IMMUTABLE AS
$$ BEGIN
  RETURN COALESCE((SELECT array_agg(c.numero) FROM pg_temp.clausula_in c WHERE c.chave = p_chave),
                  '{}');
END $$;

-- National settings of the suite: day/month/year, decimal comma, group point.
-- PostgreSQL's own reading of a text as a date (a text bound where a date
-- goes) follows the same day/month order.
CREATE FUNCTION lirva.set_nls_parameters() RETURNS void LANGUAGE sql AS
$$ SELECT set_config('lirva.nls_date_format', 'DD/MM/YYYY', false),
          set_config('DateStyle', 'ISO, DMY', false),
          set_config('lirva.nls_decimal', ',', false),
          set_config('lirva.nls_group', '.', false) $$;

CREATE FUNCTION lirva.pkg_lirva__set_empresa(empresa double precision) RETURNS void LANGUAGE sql AS
$$ SELECT set_config('lirva.empresa', COALESCE(round(empresa)::bigint::text, ''), false) $$;
CREATE FUNCTION lirva.pkg_lirva__get_empresa() RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT NULLIF(current_setting('lirva.empresa', true), '')::double precision $$;

-- ---- companies and permissions -------------------------------------------

CREATE TABLE lirva_fis.empresa (
  codigo_empresa  double precision PRIMARY KEY NOT NULL,
  razao_social    varchar(150),
  logotipo        bytea
);

-- Companies each user may see. A row without a company grants all of them.
CREATE TABLE lirva.usuario_empresa (
  usuario         varchar(128) NOT NULL,
  codigo_empresa  double precision
);
CREATE UNIQUE INDEX usuario_empresa_pk ON lirva.usuario_empresa (usuario, codigo_empresa);

CREATE FUNCTION lirva.permissao_empresa(codigo_empresa double precision) RETURNS integer
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = lirva_ora, pg_catalog AS
$$ SELECT CASE WHEN $1 IS NOT NULL AND $1 = trunc($1)
                AND EXISTS (SELECT 1 FROM lirva.usuario_empresa u
                             WHERE u.usuario = upper(session_user::text)
                               AND (u.codigo_empresa IS NULL OR u.codigo_empresa = $1))
               THEN 1 ELSE 0 END $$;

-- ---- error messages -------------------------------------------------------

CREATE TABLE lirva.mensagem_erro (
  codigo    varchar(20) PRIMARY KEY NOT NULL,
  mensagem  varchar(4000) NOT NULL
);
INSERT INTO lirva.mensagem_erro (codigo, mensagem) VALUES
  ('ORA-00001', 'Registro duplicado: já existe um registro com esta mesma chave.'),
  ('ORA-00054', 'O registro está sendo alterado por outro usuário. Aguarde alguns instantes e tente novamente.'),
  ('ORA-00060', 'Conflito de acesso simultâneo aos mesmos registros. Tente novamente.'),
  ('ORA-00600', 'Erro interno do banco de dados. Entre em contato com o suporte.'),
  ('ORA-00900', 'Comando SQL inválido. Entre em contato com o suporte.'),
  ('ORA-00904', 'Campo inexistente no banco de dados. Verifique se o sistema está atualizado.'),
  ('ORA-00911', 'Caractere inválido no comando SQL. Entre em contato com o suporte.'),
  ('ORA-00918', 'Campo ambíguo no comando SQL. Entre em contato com o suporte.'),
  ('ORA-00935', 'Consulta complexa demais para o banco de dados. Entre em contato com o suporte.'),
  ('ORA-00942', 'Tabela ou visão inexistente. Verifique se o banco de dados está atualizado.'),
  ('ORA-01008', 'Nem todos os parâmetros da consulta foram informados. Entre em contato com o suporte.'),
  ('ORA-01013', 'Operação cancelada a pedido do usuário.'),
  ('ORA-01017', 'Usuário ou senha inválidos. Acesso negado.'),
  ('ORA-01031', 'Você não tem permissão para executar esta operação.'),
  ('ORA-01114', 'Erro de leitura ou gravação no disco do banco de dados. Avise o administrador do sistema.'),
  ('ORA-01400', 'Um campo obrigatório não foi preenchido.'),
  ('ORA-01403', 'Nenhum registro encontrado.'),
  ('ORA-01422', 'A consulta retornou mais de um registro quando apenas um era esperado.'),
  ('ORA-01427', 'Uma subconsulta retornou mais de um registro onde apenas um era esperado.'),
  ('ORA-01428', 'Valor fora da faixa permitida para esta operação.'),
  ('ORA-01476', 'Divisão por zero: verifique os valores informados.'),
  ('ORA-01578', 'O banco de dados está danificado. Avise o administrador do sistema.'),
  ('ORA-01653', 'Não há espaço em disco para gravar no banco de dados. Avise o administrador do sistema.'),
  ('ORA-01722', 'Número inválido: verifique os valores numéricos informados.'),
  ('ORA-01830', 'Data inválida: o texto informado é maior que o formato de data.'),
  ('ORA-01839', 'Data inválida: o dia não existe no mês informado.'),
  ('ORA-01840', 'Data inválida: o texto informado é menor que o formato de data.'),
  ('ORA-01841', 'Data inválida: o ano deve estar entre 1 e 9999.'),
  ('ORA-01843', 'Data inválida: mês inexistente.'),
  ('ORA-01847', 'Data inválida: o dia deve estar entre 1 e o último dia do mês.'),
  ('ORA-01849', 'Hora inválida: a hora deve estar entre 1 e 12.'),
  ('ORA-01850', 'Hora inválida: a hora deve estar entre 0 e 23.'),
  ('ORA-01851', 'Hora inválida: os minutos devem estar entre 0 e 59.'),
  ('ORA-01852', 'Hora inválida: os segundos devem estar entre 0 e 59.'),
  ('ORA-01858', 'Data inválida: foi encontrado um caractere não numérico onde era esperado um número.'),
  ('ORA-01861', 'Data inválida: o texto não corresponde ao formato de data.'),
  ('ORA-01919', 'Papel de acesso inexistente no banco de dados.'),
  ('ORA-01924', 'Papel de acesso não concedido a este usuário.'),
  ('ORA-01979', 'Senha do papel de acesso inválida. Verifique a configuração do sistema.'),
  ('ORA-02291', 'Registro relacionado não encontrado: verifique os códigos informados.'),
  ('ORA-02292', 'O registro não pode ser excluído porque possui registros dependentes.'),
  ('ORA-03113', 'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
  ('ORA-03114', 'Não há conexão com o banco de dados. Entre novamente no sistema.'),
  ('ORA-04030', 'Memória insuficiente no servidor do banco de dados. Tente novamente.'),
  ('ORA-12154', 'Banco de dados não encontrado. Verifique a configuração da conexão.'),
  ('ORA-12541', 'O servidor do banco de dados não responde. Verifique se ele está no ar ou avise o administrador do sistema.'),
  ('ORA-12899', 'O valor informado é maior que o tamanho do campo.'),
  ('ORA-16000', 'O banco de dados está aberto somente para leitura. Avise o administrador do sistema.');

-- The user message for a raw error text: the first code of the text that
-- has a message; an application error's own text; a generic message naming
-- an unknown code; a text without a code was written for the user already.
CREATE FUNCTION lirva.pkg_erro__mensagem_erro(texto text) RETURNS text
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  code text;
  found text;
  first text;
  servidor text;
BEGIN
  IF texto IS NULL OR texto = '' THEN
    RETURN 'Ocorreu um erro não previsto no banco de dados (sem código). Use "Copiar informações técnicas" e envie o texto ao suporte.';
  END IF;
  FOR code IN SELECT m[1] FROM regexp_matches(texto, '(ORA-[0-9]{5})(?![0-9])', 'g') AS m LOOP
    IF first IS NULL THEN
      first := code;
      IF substr(code, 5)::int BETWEEN 20000 AND 20999 THEN
        RETURN btrim(split_part(substr(texto, strpos(texto, code) + 10), E'\n', 1));
      END IF;
    END IF;
    SELECT mensagem INTO found FROM lirva.mensagem_erro WHERE codigo = code;
    -- A shard that does not answer is named (postgres_fdw's "could not
    -- connect to server "lirva_shard_1""): the administrator knows which
    -- server to start, and the user which companies wait for it.
    IF found IS NOT NULL AND code = 'ORA-12541' THEN
      servidor := substring(texto FROM 'connect to server "([^"]+)"');
      IF servidor IS NOT NULL THEN
        RETURN found || ' Servidor: ' || servidor || '.';
      END IF;
    END IF;
    IF found IS NOT NULL THEN
      RETURN found;
    END IF;
  END LOOP;
  IF first IS NULL THEN
    RETURN texto;
  END IF;
  RETURN 'Ocorreu um erro não previsto no banco de dados (' || first || '). Use "Copiar informações técnicas" e envie o texto ao suporte.';
END
$$;

-- ---- posting inconsistencies ----------------------------------------------

CREATE FUNCTION lirva_fis.pkg_inconsistencia_contabil__registra_inconsistencia(
    codigo_empresa double precision, data timestamp, chave double precision, especie text,
    documento text, descricao_erro text) RETURNS void LANGUAGE plpgsql AS
$$ BEGIN INSERT INTO pg_temp.inconsistencia_pendente VALUES ($1, $2, $3, $4, $5, $6); END $$;
CREATE FUNCTION lirva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
  LANGUAGE plpgsql AS
$$ BEGIN
  INSERT INTO pg_temp.inconsistencia_contabilizacao SELECT * FROM pg_temp.inconsistencia_pendente;
  DELETE FROM pg_temp.inconsistencia_pendente;
END $$;
CREATE FUNCTION lirva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
  LANGUAGE plpgsql AS $$ BEGIN DELETE FROM pg_temp.inconsistencia_pendente; END $$;
CREATE FUNCTION lirva_fis.pkg_inconsistencia_contabil__quantidade_inconsistencias() RETURNS bigint
  LANGUAGE plpgsql AS $$ BEGIN RETURN (SELECT count(*) FROM pg_temp.inconsistencia_pendente); END $$;
CREATE FUNCTION lirva_fis.pkg_inconsistencia_contabil__simula_falha(mensagem text DEFAULT NULL)
  RETURNS void LANGUAGE plpgsql AS
$$ BEGIN
  RAISE EXCEPTION 'ORA-20100: CTB_ONLINE - %', COALESCE(mensagem, 'falha na contabilização');
END $$;

-- ---- rights of the role ---------------------------------------------------

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA lirva, lirva_fis FROM PUBLIC;
GRANT EXECUTE ON FUNCTION lirva.role_challenge(text), lirva.enable_role(text, text),
  lirva.open_session() TO PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA lirva, lirva_fis TO lirva_user;
REVOKE ALL ON FUNCTION lirva.define_senha_papel(text, text) FROM lirva_user;
GRANT SELECT ON ALL TABLES IN SCHEMA lirva, lirva_fis TO lirva_user;
REVOKE ALL ON lirva.senha_papel FROM lirva_user;
