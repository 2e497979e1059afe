-- The server's own catalog, in main.db: who may log in and which roles they
-- may enable. Passwords are never kept: only a salted PBKDF2-HMAC-SHA256
-- hash with its salt and iteration count.
CREATE TABLE main.SUITE_USUARIO (
  USUARIO     TEXT PRIMARY KEY NOT NULL,
  ALGORITMO   TEXT NOT NULL DEFAULT 'PBKDF2-HMAC-SHA256',
  ITERACOES   INTEGER NOT NULL,
  SALT        BLOB NOT NULL,
  HASH        BLOB NOT NULL,
  -- 1 for the user who created the database: he administers users, roles,
  -- company permissions and master data.
  ADMINISTRADOR INTEGER NOT NULL DEFAULT 0,
  CRIADO_EM   TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE main.SUITE_PAPEL (
  PAPEL       TEXT PRIMARY KEY NOT NULL,
  ALGORITMO   TEXT NOT NULL DEFAULT 'PBKDF2-HMAC-SHA256',
  ITERACOES   INTEGER NOT NULL,
  SALT        BLOB NOT NULL,
  HASH        BLOB NOT NULL
);

CREATE TABLE main.SUITE_PAPEL_USUARIO (
  PAPEL       TEXT NOT NULL REFERENCES SUITE_PAPEL (PAPEL),
  USUARIO     TEXT NOT NULL REFERENCES SUITE_USUARIO (USUARIO),
  PRIMARY KEY (PAPEL, USUARIO)
);

PRAGMA main.user_version = 2;
