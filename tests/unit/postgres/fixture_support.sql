-- What the embedded server's native fixtures use, for loading them as they
-- stand on the test cluster: SQLite's julianday() and the system's day counts
-- stored into date (timestamp) columns. Test databases only.
CREATE FUNCTION lirva_ora.julianday(day text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT to_char(day::date, 'J')::double precision - 0.5 $$;
CREATE FUNCTION lirva_ora.day_timestamp(days double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT timestamp '1899-12-30' + make_interval(secs => days * 86400) $$;
CREATE FUNCTION lirva_ora.day_timestamp(days numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT lirva_ora.day_timestamp(days::double precision) $$;
CREATE FUNCTION lirva_ora.day_timestamp(days integer) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT lirva_ora.day_timestamp(days::double precision) $$;
CREATE CAST (double precision AS timestamp) WITH FUNCTION lirva_ora.day_timestamp(double precision) AS ASSIGNMENT;
CREATE CAST (numeric AS timestamp) WITH FUNCTION lirva_ora.day_timestamp(numeric) AS ASSIGNMENT;
CREATE CAST (integer AS timestamp) WITH FUNCTION lirva_ora.day_timestamp(integer) AS ASSIGNMENT;
