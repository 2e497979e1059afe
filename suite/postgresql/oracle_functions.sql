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

-- Punctuation and blanks: what a separator of a date format stands for in
-- the text. Letters beyond ASCII are text, not punctuation.
CREATE OR REPLACE FUNCTION lirva_ora.is_date_separator(c text) RETURNS boolean
  LANGUAGE sql IMMUTABLE AS
$$ SELECT pg_catalog.ascii(c) < 128 AND c !~ '[0-9A-Za-z]' $$;

-- Text to date by an Oracle format: the client's and the embedded server's
-- reader (platform/db/oracle/README.md, "Reading a date"), with the same
-- decisions and Oracle's errors. Blanks around the text and before each
-- element are ignored; a separator of the format matches any run of
-- punctuation and blanks, or none; quoted text must be there but for case;
-- MM also takes a month's name; YYYY is the year as written, RRRR given two
-- digits and RR follow the RR rule, YY puts two digits in this century; the
-- time may be left out at the end, a date element may not (ORA-01840); the
-- checks run in the order the text is read, then the day against its month.
-- With time_after_date, a format without a time still takes HH24[:MI[:SS]]
-- after the date, separated from it (a selection list's date).
CREATE OR REPLACE FUNCTION lirva_ora.read_date(t text, fmt text, time_after_date boolean)
  RETURNS timestamp
  LANGUAGE plpgsql STABLE AS
$$
DECLARE
  time_names constant text[] := ARRAY['HH24', 'HH', 'HH12', 'MI', 'SS', 'AM', 'PM', 'A.M.',
    'P.M.', 'SSSSS'];
  months constant text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY',
    'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
  week_days constant text[] := ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY',
    'FRIDAY', 'SATURDAY'];
  blanks constant text := E' \t\n\r\x0b\x0c';
  f text := pg_catalog.upper(fmt);
  elements text[] := '{}'; -- an element's name, or '' for text of the format
  literals text[] := '{}';
  format_count int;
  s text;
  n int;
  i int := 1;
  j int;
  k int;
  p int;
  el text;
  ch text;
  found boolean;
  now_ts timestamp;
  this_year int;
  y int;
  mo int;
  dd int := 1;
  hh int := 0;
  mi int := 0;
  ss int := 0;
  hour12 int := -1;
  pm boolean := false;
  digits text;
  word text;
BEGIN
  IF t IS NULL OR t = '' OR f IS NULL THEN RETURN NULL; END IF;
  -- The session's own format written in full, as the client sends its dates:
  -- the general reading below gives the same, step by step.
  IF f = 'DD/MM/YYYY' AND t ~ '^[0-9]{2}/[0-9]{2}/[0-9]{4}$' THEN
    dd := pg_catalog.substr(t, 1, 2)::int;
    mo := pg_catalog.substr(t, 4, 2)::int;
    y := pg_catalog.substr(t, 7, 4)::int;
    IF dd BETWEEN 1 AND 31 AND mo BETWEEN 1 AND 12 AND y > 0 THEN
      IF dd <= pg_catalog.date_part('day', pg_catalog.make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
        RETURN pg_catalog.make_timestamp(y, mo, dd, 0, 0, 0);
      END IF;
    END IF;
    dd := 1;
  END IF;
  now_ts := lirva_ora.sysdate();
  this_year := pg_catalog.date_part('year', now_ts)::int;
  y := this_year;
  mo := pg_catalog.date_part('month', now_ts)::int;
  -- The format's elements and its text: quoted text, a separator, or an
  -- element (the longest that matches, so MONTH over MON); anything else is
  -- no format.
  p := 1;
  WHILE p <= pg_catalog.length(f) LOOP
    ch := pg_catalog.substr(f, p, 1);
    IF ch = '"' THEN
      word := pg_catalog.substring(pg_catalog.substr(f, p + 1), '^([^"]*)"');
      IF word IS NULL THEN PERFORM lirva_ora.raise('ORA-01821: date format not recognized'); END IF;
      elements := elements || ''::text;
      literals := literals || word;
      p := p + pg_catalog.length(word) + 2;
      CONTINUE;
    END IF;
    IF pg_catalog.strpos('-/,.;: ', ch) > 0 THEN
      elements := elements || ''::text;
      literals := literals || ch;
      p := p + 1;
      CONTINUE;
    END IF;
    el := pg_catalog.substring(pg_catalog.substr(f, p),
      '^(SYYYY|SSSSS|MONTH|A\.M\.|P\.M\.|YYYY|RRRR|HH24|HH12|YYY|DDD|DAY|MON|YY|RR|MM|DD|DY|HH'
      '|MI|SS|AM|PM|FM|FX|WW|IW|Y|D|Q|J)');
    IF el IS NULL THEN PERFORM lirva_ora.raise('ORA-01821: date format not recognized'); END IF;
    elements := elements || el;
    literals := literals || ''::text;
    p := p + pg_catalog.length(el);
  END LOOP;
  format_count := pg_catalog.cardinality(elements);
  IF time_after_date AND NOT elements && time_names THEN
    elements := elements || ARRAY['', 'HH24', '', 'MI', '', 'SS'];
    literals := literals || ARRAY[' ', '', ':', '', ':', ''];
  END IF;

  s := pg_catalog.btrim(t, blanks);
  n := pg_catalog.length(s);
  FOR k IN 1 .. pg_catalog.cardinality(elements) LOOP
    el := elements[k];
    IF k = format_count + 1 THEN
      -- The time after the date: separated from it, and a number.
      j := i;
      WHILE j <= n AND lirva_ora.is_date_separator(pg_catalog.substr(s, j, 1)) LOOP j := j + 1; END LOOP;
      EXIT WHEN j = i OR j > n OR pg_catalog.substr(s, j, 1) !~ '[0-9]';
    END IF;
    IF el = '' THEN
      FOR p IN 1 .. pg_catalog.length(literals[k]) LOOP
        ch := pg_catalog.substr(literals[k], p, 1);
        IF lirva_ora.is_date_separator(ch) THEN
          WHILE i <= n AND lirva_ora.is_date_separator(pg_catalog.substr(s, i, 1)) LOOP i := i + 1; END LOOP;
        ELSIF i <= n AND pg_catalog.upper(pg_catalog.substr(s, i, 1)) = pg_catalog.upper(ch) THEN
          i := i + 1;
        ELSIF i <= n THEN
          PERFORM lirva_ora.raise('ORA-01861: literal does not match format string');
        END IF;
      END LOOP;
      CONTINUE;
    END IF;
    CONTINUE WHEN el IN ('FM', 'FX');
    WHILE i <= n AND pg_catalog.strpos(blanks, pg_catalog.substr(s, i, 1)) > 0 LOOP i := i + 1; END LOOP;
    IF i > n THEN
      -- Only the time may be left out at the end.
      IF EXISTS (SELECT 1 FROM pg_catalog.unnest(elements[k:]) AS rest(e)
                 WHERE rest.e NOT IN ('', 'FM', 'FX') AND rest.e <> ALL (time_names)) THEN
        PERFORM lirva_ora.raise('ORA-01840: input value not long enough for date format');
      END IF;
      EXIT;
    END IF;
    IF el IN ('MON', 'MONTH') OR (el = 'MM' AND pg_catalog.substr(s, i, 1) !~ '[0-9]') THEN
      -- A month by its name, in full or by its first three letters.
      mo := NULL;
      FOR p IN 1 .. 12 LOOP
        word := pg_catalog.upper(pg_catalog.substr(s, i, pg_catalog.length(months[p])));
        IF word = months[p] THEN mo := p; i := i + pg_catalog.length(word); EXIT; END IF;
      END LOOP;
      IF mo IS NULL THEN
        FOR p IN 1 .. 12 LOOP
          IF pg_catalog.upper(pg_catalog.substr(s, i, 3)) = pg_catalog.left(months[p], 3) THEN
            mo := p; i := i + 3; EXIT;
          END IF;
        END LOOP;
      END IF;
      IF mo IS NULL THEN PERFORM lirva_ora.raise('ORA-01843: not a valid month'); END IF;
      CONTINUE;
    END IF;
    IF el IN ('DY', 'DAY') THEN
      found := false;
      FOR p IN 1 .. 7 LOOP
        IF pg_catalog.upper(pg_catalog.substr(s, i, pg_catalog.length(week_days[p]))) = week_days[p] THEN
          i := i + pg_catalog.length(week_days[p]); found := true; EXIT;
        END IF;
      END LOOP;
      IF NOT found THEN
        FOR p IN 1 .. 7 LOOP
          IF pg_catalog.upper(pg_catalog.substr(s, i, 3)) = pg_catalog.left(week_days[p], 3) THEN
            i := i + 3; found := true; EXIT;
          END IF;
        END LOOP;
      END IF;
      IF NOT found THEN PERFORM lirva_ora.raise('ORA-01846: not a valid day of the week'); END IF;
      CONTINUE;
    END IF;
    IF el IN ('AM', 'PM', 'A.M.', 'P.M.') THEN
      word := pg_catalog.upper(pg_catalog.substr(s, i, 4));
      IF word IN ('A.M.', 'P.M.') THEN
        i := i + 4;
      ELSIF pg_catalog.left(word, 2) IN ('AM', 'PM') THEN
        i := i + 2;
      ELSE
        PERFORM lirva_ora.raise('ORA-01855: AM/A.M. or PM/P.M. required');
      END IF;
      pm := pg_catalog.left(word, 1) = 'P';
      CONTINUE;
    END IF;
    IF el NOT IN ('YYYY', 'SYYYY', 'RRRR', 'YY', 'RR', 'YYY', 'Y', 'MM', 'DD', 'HH24', 'HH',
                  'HH12', 'MI', 'SS') THEN
      PERFORM lirva_ora.raise('ORA-01821: date format not recognized (' || el
                              || ' in a conversion to date)');
    END IF;
    -- A number of up to so many digits.
    digits := (pg_catalog.regexp_match(pg_catalog.substr(s, i, CASE
                WHEN el IN ('YYYY', 'SYYYY', 'RRRR', 'YY', 'RR') THEN 4
                WHEN el = 'YYY' THEN 3 WHEN el = 'Y' THEN 1 ELSE 2 END), '^[0-9]+'))[1];
    IF digits IS NULL THEN
      PERFORM lirva_ora.raise('ORA-01858: a non-numeric character was found where a numeric was expected');
    END IF;
    i := i + pg_catalog.length(digits);
    CASE
      WHEN el IN ('YYYY', 'SYYYY', 'RRRR', 'YY', 'RR') THEN
        -- RR and YY also take a year of four digits (as RRRR and YYYY do);
        -- RRRR given two digits follows the RR rule.
        y := digits::int;
        IF pg_catalog.length(digits) <= 2 AND el IN ('RR', 'RRRR') THEN
          y := CASE WHEN y < 50 THEN 2000 + y ELSE 1900 + y END;
        ELSIF pg_catalog.length(digits) <= 2 AND el = 'YY' THEN
          y := this_year / 100 * 100 + y;
        END IF;
        IF y = 0 THEN
          PERFORM lirva_ora.raise('ORA-01841: (full) year must be between -4713 and +9999, and not be 0');
        END IF;
      WHEN el = 'YYY' THEN y := this_year / 1000 * 1000 + digits::int;
      WHEN el = 'Y' THEN y := this_year / 10 * 10 + digits::int;
      WHEN el = 'MM' THEN mo := digits::int;
        IF mo < 1 OR mo > 12 THEN PERFORM lirva_ora.raise('ORA-01843: not a valid month'); END IF;
      WHEN el = 'DD' THEN dd := digits::int;
        IF dd < 1 OR dd > 31 THEN
          PERFORM lirva_ora.raise('ORA-01847: day of month must be between 1 and last day of month');
        END IF;
      WHEN el = 'HH24' THEN hh := digits::int;
        IF hh > 23 THEN PERFORM lirva_ora.raise('ORA-01850: hour must be between 0 and 23'); END IF;
      WHEN el IN ('HH', 'HH12') THEN hour12 := digits::int;
        IF hour12 < 1 OR hour12 > 12 THEN
          PERFORM lirva_ora.raise('ORA-01849: hour must be between 1 and 12');
        END IF;
      WHEN el = 'MI' THEN mi := digits::int;
        IF mi > 59 THEN PERFORM lirva_ora.raise('ORA-01851: minutes must be between 0 and 59'); END IF;
      ELSE ss := digits::int;
        IF ss > 59 THEN PERFORM lirva_ora.raise('ORA-01852: seconds must be between 0 and 59'); END IF;
    END CASE;
  END LOOP;
  IF i <= n THEN
    PERFORM lirva_ora.raise('ORA-01830: date format picture ends before converting entire input string');
  END IF;
  IF hour12 >= 0 THEN
    hh := hour12 % 12 + CASE WHEN pm THEN 12 ELSE 0 END;
  END IF;
  IF dd > pg_catalog.date_part('day', pg_catalog.make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
    PERFORM lirva_ora.raise('ORA-01839: date not valid for month specified');
  END IF;
  RETURN pg_catalog.make_timestamp(y, mo, dd, hh, mi, ss);
END
$$;

-- TO_DATE, under the session's format when none is given.
CREATE OR REPLACE FUNCTION lirva_ora.to_date(t text, fmt text DEFAULT NULL) RETURNS timestamp
  LANGUAGE sql STABLE AS
$$ SELECT lirva_ora.read_date(t, COALESCE(fmt, lirva_ora.setting('lirva.nls_date_format', 'YYYY-MM-DD')), false) $$;
-- A text written into a date: TO_DATE under the session's format, which
-- also takes a time after a date whose format has none.
CREATE OR REPLACE FUNCTION lirva_ora.nls_to_date(t text) RETURNS timestamp
  LANGUAGE sql STABLE AS
$$ SELECT lirva_ora.read_date(t, lirva_ora.setting('lirva.nls_date_format', 'YYYY-MM-DD'), true) $$;
CREATE OR REPLACE FUNCTION lirva_ora.nls_to_date(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;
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
