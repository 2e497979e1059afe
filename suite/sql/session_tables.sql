-- The session's own tables, created on every connection in SQLite's temp
-- schema: their rows belong to the connection that wrote them and end with
-- it, as the rows of Oracle's global temporary tables do. Writing them takes
-- no lock on the database's shared files, so a window left open with a
-- selection list filled stops nobody else. The translator sends
-- LIRVA.CLAUSULA_IN, LIRVA.LIRVA_SESSION and
-- LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO here.

-- Selection lists: a window writes the values of a list under a key, then runs
-- statements that read them back by that key. A value sent as text is turned
-- into the column's type by the session's national settings, as the server's
-- implicit conversion does; a text that does not convert fails the insert.
-- The translator writes a text bound for DATE through the driver's
-- ora_written_date (the same reading), before the column's affinity could
-- take digits alone ("03032024") for a number; the triggers convert what
-- other statements write.
CREATE TEMP TABLE CLAUSULA_IN (
  CHAVE     INTEGER,
  NUMERO    NUMBER,
  DATA      DATE,
  CARACTER  VARCHAR2(4000)
);
CREATE INDEX temp.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE);

CREATE TEMP TRIGGER CLAUSULA_IN_CONVERTE_INS AFTER INSERT ON CLAUSULA_IN
  WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'
BEGIN
  UPDATE CLAUSULA_IN
     SET NUMERO = lirva_nls_to_number(NEW.NUMERO),
         DATA = lirva_nls_to_date(NEW.DATA)
   WHERE rowid = NEW.rowid;
END;

CREATE TEMP TRIGGER CLAUSULA_IN_CONVERTE_UPD AFTER UPDATE OF NUMERO, DATA ON CLAUSULA_IN
  WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'
BEGIN
  UPDATE CLAUSULA_IN
     SET NUMERO = lirva_nls_to_number(NEW.NUMERO),
         DATA = lirva_nls_to_date(NEW.DATA)
   WHERE rowid = NEW.rowid;
END;

-- Session parameters the host hands over to the plug-in on its connection.
CREATE TEMP TABLE LIRVA_SESSION (
  NAME      VARCHAR2(200),
  C_VALUE   VARCHAR2(4000),
  N_VALUE   NUMBER
);
CREATE INDEX temp.LIRVA_SESSION_NAME ON LIRVA_SESSION (NAME);

-- Inconsistencies of a failed accounting posting, written by
-- PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA and listed by the error
-- dialog on the same connection: each user sees and clears only the posting
-- he ran, and staging them locks nothing.
CREATE TEMP TABLE INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA  NUMBER,
  DATA            DATE,
  CHAVE           NUMBER,
  ESPECIE         VARCHAR2(60),
  DOCUMENTO       VARCHAR2(60),
  DESCRICAO_ERRO  VARCHAR2(4000)
);
CREATE INDEX temp.INCONSISTENCIA_CONTABILIZACAO_DATA
  ON INCONSISTENCIA_CONTABILIZACAO (DATA, ESPECIE);
