-- A group's companies on several servers (PostgresShards.cpp): the rules that
-- keep a company's rows together, so that a statement choosing companies
-- reads only their servers, and a server that is down stops only the reports
-- of its own companies. Made on the coordinator after the shards (and after
-- the demo's rows, when there are any): the rows there are checked at once,
-- every row the coordinator takes afterwards by the triggers.
--
-- Joins of the report reach a movement table by a key, not by its company:
-- a payable by its purchase invoice or by its payments' bank account, a
-- purchase invoice by its due dates' payable, a sales invoice by the
-- receivable it is linked to, a stock balance by its warehouse. PostgreSQL
-- cannot know that those rows are the chosen companies' and would connect
-- to every shard. Here a row that would join rows of two companies is
-- refused, so the rows reached through those joins are the chosen
-- companies' by construction:
--
--   lirva_fin.titulo_pagar   its purchase invoice's company (nota_entrada,
--                            also through vencimentos_nota), and its payments'
--                            bank accounts' (pagamento_titulo,
--                            movimento_bancario, conta_corrente)
--   lirva_mat.nota_saida     the company of every receivable linked to it
--                            (relacionamento_titulo_receber, titulo_receber)
--   lirva_mat.saldo_estoque  its warehouse's company (almoxarifado)
--
-- The translator writes the company filter into those joins only on a
-- server that holds these triggers (PostgresDialect reads them by name,
-- lirva_regra_empresa), and estoque_atual_almoxarifado below reads only the
-- warehouse's company. The same rows on the embedded server or on one
-- PostgreSQL server give the same figures; only here is a row breaking the
-- rules refused. A refusal names both companies (ORA-20801, an application
-- error whose text the user sees).

CREATE FUNCTION lirva.regra_empresa__recusa(o_que text, empresa double precision,
                                            outra double precision) RETURNS void
  LANGUAGE plpgsql AS
$$ BEGIN
  RAISE EXCEPTION 'ORA-20801: % da empresa % ligaria movimentos da empresa %: com as empresas em servidores separados, cada movimento liga só movimentos da própria empresa.',
    o_que, empresa, outra;
END $$;

-- A payable, its purchase invoice (directly, or through the invoice's due
-- dates, vencimentos_nota) and the bank account of each payment of it
-- (pagamento_titulo, movimento_bancario, conta_corrente).
CREATE FUNCTION lirva.regra_empresa__titulo_pagar() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT n.codigo_empresa INTO outra FROM lirva_mat.nota_entrada n
   WHERE n.sequencial_nota_entrada = NEW.sequencial_nota_entrada
     AND n.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF NOT FOUND THEN
    SELECT n.codigo_empresa INTO outra
      FROM lirva_mat.vencimentos_nota v, lirva_mat.nota_entrada n
     WHERE v.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
       AND n.sequencial_nota_entrada = v.sequencial_nota_entrada
       AND n.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  END IF;
  IF NOT FOUND THEN
    SELECT c.codigo_empresa INTO outra
      FROM lirva_fin.pagamento_titulo p, lirva_fin.movimento_bancario m,
           lirva_fin.conta_corrente c
     WHERE p.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
       AND m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
       AND c.sequencial_conta_corrente = m.sequencial_conta_corrente
       AND c.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  END IF;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O título a pagar ' || NEW.sequencial_titulo_pagar,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__nota_entrada() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT t.codigo_empresa INTO outra FROM lirva_fin.titulo_pagar t
   WHERE t.sequencial_nota_entrada = NEW.sequencial_nota_entrada
     AND t.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF NOT FOUND THEN
    SELECT t.codigo_empresa INTO outra
      FROM lirva_mat.vencimentos_nota v, lirva_fin.titulo_pagar t
     WHERE v.sequencial_nota_entrada = NEW.sequencial_nota_entrada
       AND t.sequencial_titulo_pagar = v.sequencial_titulo_pagar
       AND t.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  END IF;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('A nota de entrada ' || NEW.sequencial_nota_entrada,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__vencimento() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE empresa double precision; outra double precision;
BEGIN
  SELECT t.codigo_empresa, n.codigo_empresa INTO empresa, outra
    FROM lirva_fin.titulo_pagar t, lirva_mat.nota_entrada n
   WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
     AND n.sequencial_nota_entrada = NEW.sequencial_nota_entrada
     AND t.codigo_empresa IS DISTINCT FROM n.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O título a pagar ' || NEW.sequencial_titulo_pagar,
                                        empresa, outra);
  END IF;
  RETURN NEW;
END $$;

-- The company of a payment's bank account, and of the payables it pays.
CREATE FUNCTION lirva.regra_empresa__pagamento() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE empresa double precision; outra double precision;
BEGIN
  SELECT t.codigo_empresa, c.codigo_empresa INTO empresa, outra
    FROM lirva_fin.titulo_pagar t, lirva_fin.movimento_bancario m, lirva_fin.conta_corrente c
   WHERE t.sequencial_titulo_pagar = NEW.sequencial_titulo_pagar
     AND m.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario
     AND c.sequencial_conta_corrente = m.sequencial_conta_corrente
     AND t.codigo_empresa IS DISTINCT FROM c.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O título a pagar ' || NEW.sequencial_titulo_pagar,
                                        empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__movimento_bancario() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE empresa double precision; outra double precision;
BEGIN
  SELECT c.codigo_empresa, t.codigo_empresa INTO empresa, outra
    FROM lirva_fin.conta_corrente c, lirva_fin.pagamento_titulo p, lirva_fin.titulo_pagar t
   WHERE c.sequencial_conta_corrente = NEW.sequencial_conta_corrente
     AND p.sequencial_movimento_bancario = NEW.sequencial_movimento_bancario
     AND t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
     AND t.codigo_empresa IS DISTINCT FROM c.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O movimento bancário ' ||
                                        NEW.sequencial_movimento_bancario, empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__conta_corrente() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT t.codigo_empresa INTO outra
    FROM lirva_fin.movimento_bancario m, lirva_fin.pagamento_titulo p, lirva_fin.titulo_pagar t
   WHERE m.sequencial_conta_corrente = NEW.sequencial_conta_corrente
     AND p.sequencial_movimento_bancario = m.sequencial_movimento_bancario
     AND t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
     AND t.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('A conta corrente ' || NEW.sequencial_conta_corrente,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

-- A sales invoice and the receivables linked to it.
CREATE FUNCTION lirva.regra_empresa__relacionamento() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE empresa double precision; outra double precision;
BEGIN
  SELECT t.codigo_empresa, n.codigo_empresa INTO empresa, outra
    FROM lirva_fin.titulo_receber t, lirva_mat.nota_saida n
   WHERE t.sequencial_titulo_receber = NEW.sequencial_titulo_receber
     AND n.sequencial_nota_saida = NEW.sequencial_nota_saida
     AND t.codigo_empresa IS DISTINCT FROM n.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O título a receber ' || NEW.sequencial_titulo_receber,
                                        empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__titulo_receber() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT n.codigo_empresa INTO outra
    FROM lirva_fin.relacionamento_titulo_receber r, lirva_mat.nota_saida n
   WHERE r.sequencial_titulo_receber = NEW.sequencial_titulo_receber
     AND n.sequencial_nota_saida = r.sequencial_nota_saida
     AND n.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O título a receber ' || NEW.sequencial_titulo_receber,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__nota_saida() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT t.codigo_empresa INTO outra
    FROM lirva_fin.relacionamento_titulo_receber r, lirva_fin.titulo_receber t
   WHERE r.sequencial_nota_saida = NEW.sequencial_nota_saida
     AND t.sequencial_titulo_receber = r.sequencial_titulo_receber
     AND t.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('A nota de saída ' || NEW.sequencial_nota_saida,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

-- A stock balance and its warehouse.
CREATE FUNCTION lirva.regra_empresa__saldo_estoque() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT a.codigo_empresa INTO outra FROM lirva_mat.almoxarifado a
   WHERE a.codigo_almoxarifado = NEW.codigo_almoxarifado
     AND a.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O saldo de estoque do almoxarifado ' ||
                                        NEW.codigo_almoxarifado, NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

CREATE FUNCTION lirva.regra_empresa__almoxarifado() RETURNS trigger
  LANGUAGE plpgsql AS
$$ DECLARE outra double precision;
BEGIN
  SELECT s.codigo_empresa INTO outra FROM lirva_mat.saldo_estoque s
   WHERE s.codigo_almoxarifado = NEW.codigo_almoxarifado
     AND s.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa LIMIT 1;
  IF FOUND THEN
    PERFORM lirva.regra_empresa__recusa('O almoxarifado ' || NEW.codigo_almoxarifado,
                                        NEW.codigo_empresa, outra);
  END IF;
  RETURN NEW;
END $$;

-- Every change that could join two companies' rows: the row's company or
-- the key it is joined by, on either side.
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, sequencial_nota_entrada, sequencial_titulo_pagar
  ON lirva_fin.titulo_pagar FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__titulo_pagar();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE ON lirva_mat.vencimentos_nota
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__vencimento();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE ON lirva_fin.pagamento_titulo
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__pagamento();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF sequencial_conta_corrente, sequencial_movimento_bancario
  ON lirva_fin.movimento_bancario
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__movimento_bancario();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, sequencial_conta_corrente ON lirva_fin.conta_corrente
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__conta_corrente();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, sequencial_nota_entrada ON lirva_mat.nota_entrada
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__nota_entrada();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE ON lirva_fin.relacionamento_titulo_receber
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__relacionamento();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, sequencial_titulo_receber ON lirva_fin.titulo_receber
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__titulo_receber();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, sequencial_nota_saida ON lirva_mat.nota_saida
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__nota_saida();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, codigo_almoxarifado ON lirva_mat.saldo_estoque
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__saldo_estoque();
CREATE TRIGGER lirva_regra_empresa
  BEFORE INSERT OR UPDATE OF codigo_empresa, codigo_almoxarifado ON lirva_mat.almoxarifado
  FOR EACH ROW EXECUTE FUNCTION lirva.regra_empresa__almoxarifado();

-- The rows there already (a demo copied before the rules, whose triggers
-- would otherwise check it row by row, each a round trip to a shard): each
-- rule checked on the whole tables at once, under the triggers' locks.
DO $$
DECLARE
  quebra record;
BEGIN
  FOR quebra IN
    SELECT 'O título a pagar ' || t.sequencial_titulo_pagar AS o_que, t.codigo_empresa AS empresa,
           n.codigo_empresa AS outra
      FROM lirva_fin.titulo_pagar t JOIN lirva_mat.nota_entrada n
        ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
     WHERE n.codigo_empresa IS DISTINCT FROM t.codigo_empresa
    UNION ALL
    SELECT 'O título a pagar ' || t.sequencial_titulo_pagar, t.codigo_empresa, n.codigo_empresa
      FROM lirva_mat.vencimentos_nota v
      JOIN lirva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = v.sequencial_titulo_pagar
      JOIN lirva_mat.nota_entrada n ON n.sequencial_nota_entrada = v.sequencial_nota_entrada
     WHERE n.codigo_empresa IS DISTINCT FROM t.codigo_empresa
    UNION ALL
    SELECT 'O título a pagar ' || t.sequencial_titulo_pagar, t.codigo_empresa, c.codigo_empresa
      FROM lirva_fin.pagamento_titulo p
      JOIN lirva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
      JOIN lirva_fin.movimento_bancario m
        ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
      JOIN lirva_fin.conta_corrente c ON c.sequencial_conta_corrente = m.sequencial_conta_corrente
     WHERE c.codigo_empresa IS DISTINCT FROM t.codigo_empresa
    UNION ALL
    SELECT 'O título a receber ' || t.sequencial_titulo_receber, t.codigo_empresa, n.codigo_empresa
      FROM lirva_fin.relacionamento_titulo_receber r
      JOIN lirva_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
      JOIN lirva_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida
     WHERE n.codigo_empresa IS DISTINCT FROM t.codigo_empresa
    UNION ALL
    SELECT 'O saldo de estoque do almoxarifado ' || s.codigo_almoxarifado, s.codigo_empresa,
           a.codigo_empresa
      FROM lirva_mat.saldo_estoque s JOIN lirva_mat.almoxarifado a
        ON a.codigo_almoxarifado = s.codigo_almoxarifado
     WHERE a.codigo_empresa IS DISTINCT FROM s.codigo_empresa
    LIMIT 1
  LOOP
    PERFORM lirva.regra_empresa__recusa(quebra.o_que, quebra.empresa, quebra.outra);
  END LOOP;
END $$;

-- The weight in stock of a material in a warehouse on a date, from the
-- warehouse company's server only: under the rules above no other company
-- holds balances of the warehouse. The company is a variable of the
-- look-up's own statement, so PostgreSQL keeps only its partition before
-- connecting to any shard. A warehouse that does not exist has no company:
-- every server is read, as the function without shards does.
CREATE OR REPLACE FUNCTION lirva_mat.estoque_atual_almoxarifado(
    material double precision, almoxarifado double precision, data timestamp)
  RETURNS double precision LANGUAGE plpgsql STABLE AS
$$ DECLARE empresa double precision; peso double precision;
BEGIN
  SELECT a.codigo_empresa INTO empresa FROM lirva_mat.almoxarifado a
   WHERE a.codigo_almoxarifado = $2;
  IF empresa IS NULL THEN
    SELECT s.peso INTO peso FROM lirva_mat.saldo_estoque s
     WHERE s.codigo_almoxarifado = $2 AND s.codigo_material = $1 AND s.data <= $3
     ORDER BY s.data DESC LIMIT 1;
  ELSE
    SELECT s.peso INTO peso FROM lirva_mat.saldo_estoque s
     WHERE s.codigo_empresa = empresa AND s.codigo_almoxarifado = $2
       AND s.codigo_material = $1 AND s.data <= $3
     ORDER BY s.data DESC LIMIT 1;
  END IF;
  RETURN peso;
END $$;

GRANT EXECUTE ON FUNCTION lirva_mat.estoque_atual_almoxarifado(double precision, double precision, timestamp) TO lirva_user;
