-- Oracle's built-in functions and date arithmetic on PostgreSQL, as the
-- PostgreSQL emitter of the translator calls them (schema lirva_ora).
-- Dates are timestamp(0), Oracle's DATE; a date plus a number adds days and a
-- date minus a date gives days. The database's search_path puts lirva_ora
-- before pg_catalog, so that these operators win over PostgreSQL's own for
-- the same operand types. Session settings (national settings, the fixed
-- clock of tests) are the custom parameters lirva.nls_date_format,
-- lirva.nls_decimal, lirva.nls_group and lirva.sysdate.

CREATE SCHEMA IF NOT EXISTS lirva_ora;
GRANT USAGE ON SCHEMA lirva_ora TO PUBLIC;
DO $$ BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = lirva_ora, pg_catalog, public', current_database());
END $$;
SET search_path = lirva_ora, pg_catalog, public;

CREATE OR REPLACE FUNCTION lirva_ora.setting(name text, fallback text) RETURNS text
  LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(pg_catalog.current_setting(name, true), ''), fallback) $$;

CREATE OR REPLACE FUNCTION lirva_ora.raise(message text) RETURNS void
  LANGUAGE plpgsql AS
$$ BEGIN RAISE EXCEPTION USING MESSAGE = message, ERRCODE = 'P0001'; END $$;

-- ---- session ------------------------------------------------------------

CREATE OR REPLACE FUNCTION lirva_ora.sysdate() RETURNS timestamp(0)
  LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN lirva_ora.setting('lirva.sysdate', '') <> ''
               THEN lirva_ora.setting('lirva.sysdate', '')::timestamp(0)
               ELSE LOCALTIMESTAMP(0) END $$;

CREATE OR REPLACE FUNCTION lirva_ora.ora_user() RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT pg_catalog.upper(session_user::text) $$;

-- ---- date arithmetic ----------------------------------------------------

CREATE OR REPLACE FUNCTION lirva_ora.add_days(d timestamp, n double precision) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.date_trunc('second', d + pg_catalog.make_interval(secs => pg_catalog.round((n * 86400)::numeric)::double precision)) $$;
CREATE OR REPLACE FUNCTION lirva_ora.add_days(n double precision, d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT lirva_ora.add_days(d, n) $$;
CREATE OR REPLACE FUNCTION lirva_ora.sub_days(d timestamp, n double precision) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT lirva_ora.add_days(d, -n) $$;
CREATE OR REPLACE FUNCTION lirva_ora.days_between(a timestamp, b timestamp) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS
$$ SELECT (pg_catalog.date_part('epoch', a) - pg_catalog.date_part('epoch', b)) / 86400 $$;

DROP OPERATOR IF EXISTS lirva_ora.+ (timestamp, double precision);
DROP OPERATOR IF EXISTS lirva_ora.+ (double precision, timestamp);
DROP OPERATOR IF EXISTS lirva_ora.- (timestamp, double precision);
DROP OPERATOR IF EXISTS lirva_ora.- (timestamp, timestamp);
CREATE OPERATOR lirva_ora.+ (LEFTARG = timestamp, RIGHTARG = double precision,
                             FUNCTION = lirva_ora.add_days);
CREATE OPERATOR lirva_ora.+ (LEFTARG = double precision, RIGHTARG = timestamp,
                             FUNCTION = lirva_ora.add_days);
CREATE OPERATOR lirva_ora.- (LEFTARG = timestamp, RIGHTARG = double precision,
                             FUNCTION = lirva_ora.sub_days);
CREATE OPERATOR lirva_ora.- (LEFTARG = timestamp, RIGHTARG = timestamp,
                             FUNCTION = lirva_ora.days_between);

CREATE OR REPLACE FUNCTION lirva_ora.trunc(d timestamp, fmt text DEFAULT 'DD') RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.date_trunc(CASE pg_catalog.upper(fmt) WHEN 'MM' THEN 'month' WHEN 'MONTH' THEN 'month'
                                     WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' ELSE 'day' END, d) $$;
CREATE OR REPLACE FUNCTION lirva_ora.round(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.date_trunc('day', d + interval '12 hours') $$;
CREATE OR REPLACE FUNCTION lirva_ora.add_months(d timestamp, n double precision) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN d = pg_catalog.date_trunc('month', d) + interval '1 month' - interval '1 day'
                    + (d - pg_catalog.date_trunc('day', d))
               THEN pg_catalog.date_trunc('month', d + pg_catalog.make_interval(months => n::int))
                    + interval '1 month' - interval '1 day' + (d - pg_catalog.date_trunc('day', d))
               ELSE d + pg_catalog.make_interval(months => n::int) END $$;
CREATE OR REPLACE FUNCTION lirva_ora.last_day(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.date_trunc('month', d) + interval '1 month' - interval '1 day'
          + (d - pg_catalog.date_trunc('day', d)) $$;
CREATE OR REPLACE FUNCTION lirva_ora.months_between(a timestamp, b timestamp) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS
$$ SELECT (pg_catalog.date_part('year', a) - pg_catalog.date_part('year', b)) * 12
          + pg_catalog.date_part('month', a) - pg_catalog.date_part('month', b)
          + CASE WHEN pg_catalog.date_part('day', a) = pg_catalog.date_part('day', b)
                   OR (a = lirva_ora.last_day(a) AND b = lirva_ora.last_day(b)) THEN 0
                 ELSE (pg_catalog.date_part('day', a) - pg_catalog.date_part('day', b)) / 31.0 END $$;

-- ---- numbers ------------------------------------------------------------

CREATE OR REPLACE FUNCTION lirva_ora.round(n numeric, places integer DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n, places) $$;
CREATE OR REPLACE FUNCTION lirva_ora.round(n double precision, places integer DEFAULT 0) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(n::numeric, places)::double precision $$;
CREATE OR REPLACE FUNCTION lirva_ora.trunc(n numeric, places integer DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n, places) $$;
CREATE OR REPLACE FUNCTION lirva_ora.trunc(n double precision, places integer DEFAULT 0) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(n::numeric, places)::double precision $$;
-- Oracle's mod by zero is the dividend.
CREATE OR REPLACE FUNCTION lirva_ora.mod(a numeric, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b = 0 THEN a ELSE pg_catalog.mod(a, b) END $$;

-- A number as Oracle writes it without a format: no trailing zeros, no
-- leading zero before the decimal separator, at most 15 significant digits,
-- the session's decimal separator.
CREATE OR REPLACE FUNCTION lirva_ora.to_text(n numeric) RETURNS text
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  t text;
BEGIN
  IF n IS NULL THEN RETURN NULL; END IF;
  IF n = 0 THEN RETURN '0'; END IF;
  t := pg_catalog.trim_scale(pg_catalog.round(n, 15 - (pg_catalog.floor(pg_catalog.log(pg_catalog.abs(n))) + 1)::int))::text;
  t := pg_catalog.regexp_replace(t, '^(-?)0\.', '\1.');
  RETURN pg_catalog.replace(t, '.', lirva_ora.setting('lirva.nls_decimal', '.'));
END
$$;
CREATE OR REPLACE FUNCTION lirva_ora.to_text(n double precision) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT lirva_ora.to_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_text(n bigint) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_text(n integer) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_text(t text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;

CREATE OR REPLACE FUNCTION lirva_ora.to_char(n numeric) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT lirva_ora.to_text(n) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_char(n double precision) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT lirva_ora.to_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_char(t text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;
-- A number format: G and D are the session's separators, ',' and '.' stand
-- for themselves; a number too wide for the format is all '#'.
CREATE OR REPLACE FUNCTION lirva_ora.to_char(n numeric, fmt text) RETURNS text
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  national boolean := fmt ~* '[GD]';
  t text;
BEGIN
  IF n IS NULL THEN RETURN NULL; END IF;
  t := pg_catalog.to_char(n, pg_catalog.translate(fmt, 'GDgd', ',.,.'));
  IF pg_catalog.strpos(t, '#') > 0 THEN
    RETURN pg_catalog.repeat('#', pg_catalog.length(pg_catalog.translate(fmt, 'FMfm', '')) + 1);
  END IF;
  IF national THEN
    t := pg_catalog.translate(t, ',.', lirva_ora.setting('lirva.nls_group', ',') || lirva_ora.setting('lirva.nls_decimal', '.'));
  END IF;
  RETURN t;
END
$$;
CREATE OR REPLACE FUNCTION lirva_ora.to_char(n double precision, fmt text) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT lirva_ora.to_char(n::numeric, fmt) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_char(d timestamp, fmt text) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT pg_catalog.to_char(d, fmt) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_char(d timestamp) RETURNS text
  LANGUAGE sql STABLE AS
$$ SELECT pg_catalog.to_char(d, lirva_ora.setting('lirva.nls_date_format', 'YYYY-MM-DD')) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_text(d timestamp) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT lirva_ora.to_char(d) $$;

-- Text to number in the session's national settings: the decimal separator
-- only, no group separators; anything else is ORA-01722.
CREATE OR REPLACE FUNCTION lirva_ora.to_number(t text) RETURNS numeric
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  d text := lirva_ora.setting('lirva.nls_decimal', '.');
  s text := pg_catalog.btrim(t);
BEGIN
  IF s IS NULL OR s = '' THEN RETURN NULL; END IF;
  IF pg_catalog.strpos(s, CASE d WHEN '.' THEN ',' ELSE '.' END) > 0 THEN
    PERFORM lirva_ora.raise('ORA-01722: invalid number');
  END IF;
  s := pg_catalog.replace(s, d, '.');
  IF s !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    PERFORM lirva_ora.raise('ORA-01722: invalid number');
  END IF;
  RETURN s::numeric;
END
$$;
CREATE OR REPLACE FUNCTION lirva_ora.to_number(t text, fmt text) RETURNS numeric
  LANGUAGE sql STABLE AS
$$ SELECT lirva_ora.to_number(pg_catalog.translate(t, lirva_ora.setting('lirva.nls_group', ','), '')) $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_number(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION lirva_ora.to_number(n double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;

-- A text in arithmetic is a number to Oracle, read in the session's national
-- settings: a text column (the translator converts literals and text
-- functions itself) beside a number or another text. Any number converts
-- implicitly to double precision, so three operand pairs cover + - * /.
DO $$
DECLARE
  op record;
  pair record;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('+', 'mais'), ('-', 'menos'), ('*', 'vezes'), ('/', 'dividido'))
            AS o(symbol, name) LOOP
    FOR pair IN SELECT * FROM (VALUES
        ('text', 'double precision', 'lirva_ora.to_number(a)', 'b'),
        ('double precision', 'text', 'a', 'lirva_ora.to_number(b)'),
        ('text', 'text', 'lirva_ora.to_number(a)', 'lirva_ora.to_number(b)'))
        AS p(l, r, le, re) LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION lirva_ora.texto_%s(a %s, b %s) '
                     'RETURNS double precision LANGUAGE sql STABLE AS '
                     '$f$ SELECT CAST(%s AS double precision) %s CAST(%s AS double precision) $f$',
                     op.name, pair.l, pair.r, pair.le, op.symbol, pair.re);
      EXECUTE format('DROP OPERATOR IF EXISTS lirva_ora.%s (%s, %s)', op.symbol, pair.l, pair.r);
      EXECUTE format('CREATE OPERATOR lirva_ora.%s (LEFTARG = %s, RIGHTARG = %s, '
                     'FUNCTION = lirva_ora.texto_%s)', op.symbol, pair.l, pair.r, op.name);
    END LOOP;
  END LOOP;
END $$;

-- Text to date by an Oracle format (the session's when none): DD, MM, YYYY,
-- YY, HH24, HH, MI, SS and separators, with Oracle's errors.
CREATE OR REPLACE FUNCTION lirva_ora.to_date(t text, fmt text DEFAULT NULL) RETURNS timestamp
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  f text := pg_catalog.upper(COALESCE(fmt, lirva_ora.setting('lirva.nls_date_format', 'YYYY-MM-DD')));
  s text := t;
  fi int := 1;
  si int := 1;
  element text;
  width int;
  digits text;
  y int := pg_catalog.date_part('year', LOCALTIMESTAMP)::int;
  mo int := pg_catalog.date_part('month', LOCALTIMESTAMP)::int;
  dd int := 1;
  hh int := 0;
  mi int := 0;
  ss int := 0;
BEGIN
  IF s IS NULL OR s = '' THEN RETURN NULL; END IF;
  WHILE fi <= pg_catalog.length(f) LOOP
    element := NULL;
    FOREACH element IN ARRAY ARRAY['YYYY', 'HH24', 'DD', 'MM', 'YY', 'HH', 'MI', 'SS'] LOOP
      EXIT WHEN pg_catalog.substr(f, fi, pg_catalog.length(element)) = element;
      element := NULL;
    END LOOP;
    IF element IS NULL THEN
      -- A separator of the format: any punctuation of the input matches it.
      IF si > pg_catalog.length(s) THEN
        EXIT;
      END IF;
      IF pg_catalog.substr(s, si, 1) ~ '[0-9A-Za-z]' THEN
        PERFORM lirva_ora.raise('ORA-01861: literal does not match format string');
      END IF;
      fi := fi + 1;
      si := si + 1;
      CONTINUE;
    END IF;
    width := CASE element WHEN 'YYYY' THEN 4 ELSE 2 END;
    digits := (pg_catalog.regexp_match(pg_catalog.substr(s, si, width), '^[0-9]+'))[1];
    IF digits IS NULL THEN
      IF si > pg_catalog.length(s) THEN
        EXIT;
      END IF;
      PERFORM lirva_ora.raise('ORA-01858: a non-numeric character was found where a numeric was expected');
    END IF;
    CASE element
      WHEN 'YYYY' THEN y := digits::int;
      WHEN 'YY' THEN y := 2000 + digits::int;
      WHEN 'MM' THEN mo := digits::int;
        IF mo < 1 OR mo > 12 THEN PERFORM lirva_ora.raise('ORA-01843: not a valid month'); END IF;
      WHEN 'DD' THEN dd := digits::int;
      WHEN 'HH24' THEN hh := digits::int;
        IF hh > 23 THEN PERFORM lirva_ora.raise('ORA-01850: hour must be between 0 and 23'); END IF;
      WHEN 'HH' THEN hh := digits::int;
      WHEN 'MI' THEN mi := digits::int;
        IF mi > 59 THEN PERFORM lirva_ora.raise('ORA-01851: minutes must be between 0 and 59'); END IF;
      WHEN 'SS' THEN ss := digits::int;
        IF ss > 59 THEN PERFORM lirva_ora.raise('ORA-01852: seconds must be between 0 and 59'); END IF;
    END CASE;
    fi := fi + pg_catalog.length(element);
    si := si + pg_catalog.length(digits);
  END LOOP;
  IF si <= pg_catalog.length(s) THEN
    PERFORM lirva_ora.raise('ORA-01830: date format picture ends before converting entire input string');
  END IF;
  IF dd < 1 OR dd > 31 THEN
    PERFORM lirva_ora.raise('ORA-01847: day of month must be between 1 and last day of month');
  END IF;
  IF dd > pg_catalog.date_part('day', pg_catalog.make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
    PERFORM lirva_ora.raise('ORA-01839: date not valid for month specified');
  END IF;
  RETURN pg_catalog.make_timestamp(y, mo, dd, hh, mi, ss);
END
$$;
CREATE OR REPLACE FUNCTION lirva_ora.to_date(d timestamp, fmt text DEFAULT NULL) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;

-- ---- text ---------------------------------------------------------------

-- Oracle's substr: position 0 is 1, a negative position counts from the
-- end, a length below 1 or an empty result is null.
CREATE OR REPLACE FUNCTION lirva_ora.substr(t text, pos double precision, len double precision DEFAULT NULL)
  RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE
            WHEN t IS NULL OR pos IS NULL THEN NULL
            WHEN len IS NOT NULL AND len < 1 THEN NULL
            ELSE NULLIF(pg_catalog.substr(t,
                   CASE WHEN pos = 0 THEN 1
                        WHEN pos < 0 THEN pg_catalog.length(t) + pos::int + 1
                        ELSE pos::int END,
                   COALESCE(pg_catalog.trunc(len)::int, pg_catalog.length(t) + 1)), '')
          END $$;
CREATE OR REPLACE FUNCTION lirva_ora.substr(n numeric, pos double precision, len double precision DEFAULT NULL)
  RETURNS text LANGUAGE sql STABLE AS $$ SELECT lirva_ora.substr(lirva_ora.to_text(n), pos, len) $$;
