-- What the T-SQL translation needs inside a PostgreSQL database: the
-- collations, types, functions and operators that give the results SQL
-- Server gives (and the embedded database gives) for the program's
-- statements. Plain SQL and PL/pgSQL only: the server is a stock one.
--
-- The script runs in one transaction when a database is built (tjtool
-- newdb, the connection dialog's rebuild) and again, unchanged, when a
-- database of an older version of this script is opened: every object is
-- created only when missing or replaced in place. Raise the number in
-- tj_support_version() with every change.

CREATE OR REPLACE FUNCTION tj_support_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 4 $$;

-- Text compares as Chinese_PRC_CI_AS: case and width ignored, Chinese in GBK
-- (pinyin) order. A case-insensitive collation cannot be deterministic.
CREATE COLLATION IF NOT EXISTS chinese_prc_ci_as (provider = icu, locale = 'zh-u-co-gb2312-ks-level2', deterministic = false);
CREATE COLLATION IF NOT EXISTS chinese_prc_cs_as (provider = icu, locale = 'zh-u-co-gb2312');

-- The column types of the schema. Text is blank-padded text of any length
-- (trailing blanks are kept but ignored by comparisons, as on the server);
-- the declared width of a varchar is checked in GBK bytes by the table.
DO $$
BEGIN
    IF to_regtype('tj_varchar') IS NULL THEN
        CREATE DOMAIN tj_varchar AS bpchar COLLATE chinese_prc_ci_as;
    END IF;
    IF to_regtype('tj_nvarchar') IS NULL THEN
        CREATE DOMAIN tj_nvarchar AS bpchar COLLATE chinese_prc_ci_as;
    END IF;
    IF to_regtype('tj_text') IS NULL THEN
        CREATE DOMAIN tj_text AS bpchar COLLATE chinese_prc_ci_as;
    END IF;
    IF to_regtype('tj_bit') IS NULL THEN
        CREATE DOMAIN tj_bit AS smallint CHECK (VALUE IN (0, 1));
    END IF;
    IF to_regtype('tj_money') IS NULL THEN
        CREATE DOMAIN tj_money AS numeric(19, 4);
    END IF;
    IF to_regtype('tj_datetime') IS NULL THEN
        CREATE DOMAIN tj_datetime AS timestamp(3);
    END IF;
    IF to_regtype('tj_image') IS NULL THEN
        CREATE DOMAIN tj_image AS bytea;
    END IF;
END
$$;

-- Raises an error with SQL Server's text and the given SQLSTATE; returns a
-- value of the type of `typed` so that it can stand in any expression.
-- Volatile, so that the planner never calls it ahead of the CASE branch
-- that needs it.
CREATE OR REPLACE FUNCTION tj_raise(message text, state text, typed anyelement) RETURNS anyelement
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = message, ERRCODE = state;
END
$$;

-- ---- the clock ---------------------------------------------------------------

-- getdate(): the server's local time of the statement, to the millisecond. It
-- moves from statement to statement inside a transaction (now() does not) and
-- is one time for all rows of a statement. A connection may fix it with the
-- setting tj.server_time (tests of what happens at a given time).
CREATE OR REPLACE FUNCTION tj_getdate() RETURNS timestamp LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce(nullif(current_setting('tj.server_time', true), '')::timestamp,
                    date_trunc('milliseconds', statement_timestamp())::timestamp)
$$;

-- ---- date-times ----------------------------------------------------------------

-- The date-time of a text in the shapes the server reads: yyyy-mm-dd,
-- yyyy/mm/dd, yyyy.mm.dd (month and day of one or two digits), yyyymmdd,
-- each with a time hh:mi[:ss[.fff]] after a blank or a T, a time alone (on
-- 1900-01-01), and AM/PM after the time; null when the text is no date.
CREATE OR REPLACE FUNCTION tj_parse_datetime(v text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text := btrim(v, ' ');
    m text[];
    y int := 1900; mo int := 1; d int := 1;
    h int := 0; mi int := 0; se int := 0; ms int := 0;
    frac text;
BEGIN
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF s !~ '^[0-9]{1,2}:' THEN
        m := regexp_match(s, '^([0-9]{4})([0-9]{2})([0-9]{2})(?=$|[ T])');
        IF m IS NOT NULL THEN
            s := substr(s, 9);
        ELSE
            m := regexp_match(s, '^([0-9]{4})([-/.])([0-9]{1,2})\2([0-9]{1,2})');
            IF m IS NULL THEN
                RETURN NULL;
            END IF;
            s := substr(s, char_length(m[1]) + char_length(m[3]) + char_length(m[4]) + 3);
            m := ARRAY[m[1], m[3], m[4]];
        END IF;
        y := m[1]::int; mo := m[2]::int; d := m[3]::int;
        IF s <> '' THEN
            IF s !~ '^[ T]' THEN
                RETURN NULL;
            END IF;
            s := ltrim(s, ' T');
        END IF;
    END IF;
    IF s <> '' THEN
        m := regexp_match(s, '^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.:]([0-9]+))?)?([AaPp][Mm]?)?$');
        IF m IS NULL THEN
            RETURN NULL;
        END IF;
        h := m[1]::int; mi := m[2]::int; se := coalesce(m[3]::int, 0);
        frac := rpad(left(coalesce(m[4], '0'), 3), 3, '0');
        ms := frac::int;
        IF m[5] IS NOT NULL THEN
            IF h < 1 OR h > 12 THEN
                RETURN NULL;
            END IF;
            h := h % 12 + CASE WHEN upper(left(m[5], 1)) = 'P' THEN 12 ELSE 0 END;
        END IF;
    END IF;
    IF mo < 1 OR mo > 12 OR d < 1 OR y < 1 OR y > 9999 OR h > 23 OR mi > 59 OR se > 59
       OR d > extract(day FROM (make_date(y, mo, 1) + interval '1 month' - interval '1 day')) THEN
        RETURN NULL;
    END IF;
    RETURN make_timestamp(y, mo, d, h, mi, se + ms / 1000.0);
END
$$;

-- A value as a date-time: text as above, a number of days since 1900-01-01
-- (day zero of the server), a date-time as it is.
CREATE OR REPLACE FUNCTION tj_dt(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tj_dt(v date) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::timestamp $$;
CREATE OR REPLACE FUNCTION tj_dt(v bigint) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT timestamp '1900-01-01' + v * interval '1 day'
$$;
CREATE OR REPLACE FUNCTION tj_dt(v integer) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT timestamp '1900-01-01' + v * interval '1 day'
$$;
CREATE OR REPLACE FUNCTION tj_dt(v numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT timestamp '1900-01-01' + round(v * 86400000)::bigint * interval '1 millisecond'
$$;
CREATE OR REPLACE FUNCTION tj_dt(v double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_dt(v::numeric)
$$;
CREATE OR REPLACE FUNCTION tj_dt(v text) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL
                ELSE coalesce(tj_parse_datetime(v),
                              tj_raise('Conversion failed when converting date and/or time from character string.', '22007',
                                       NULL::timestamp))
           END
$$;

-- dateadd(part, n, d): n truncated to a whole number; a month added to the
-- 31st gives the last day of a shorter month. The translation passes only
-- the part names below (and refuses others), so these functions stay plain
-- expressions the planner can inline.
CREATE OR REPLACE FUNCTION tj_dateadd(part text, n double precision, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'year' THEN d + make_interval(years => trunc(n)::int)
        WHEN 'quarter' THEN d + make_interval(months => 3 * trunc(n)::int)
        WHEN 'month' THEN d + make_interval(months => trunc(n)::int)
        WHEN 'day' THEN d + trunc(n) * interval '1 day'
        WHEN 'dayofyear' THEN d + trunc(n) * interval '1 day'
        WHEN 'weekday' THEN d + trunc(n) * interval '1 day'
        WHEN 'week' THEN d + trunc(n) * interval '7 days'
        WHEN 'hour' THEN d + trunc(n) * interval '1 hour'
        WHEN 'minute' THEN d + trunc(n) * interval '1 minute'
        WHEN 'second' THEN d + trunc(n) * interval '1 second'
        WHEN 'millisecond' THEN d + trunc(n) * interval '1 millisecond'
    END
$$;

-- Days since day zero of a date-time.
CREATE OR REPLACE FUNCTION tj_day_number(d timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (d::date - date '1900-01-01')::bigint
$$;

-- datediff(part, a, b): the boundaries of the part crossed from a to b
-- (23:00 to 01:00 the next day is one day; weeks begin on Sunday).
CREATE OR REPLACE FUNCTION tj_datediff(part text, a timestamp, b timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'year' THEN (extract(year FROM b) - extract(year FROM a))::bigint
        WHEN 'quarter' THEN (extract(year FROM b) * 4 + floor((extract(month FROM b) - 1) / 3)
                             - extract(year FROM a) * 4 - floor((extract(month FROM a) - 1) / 3))::bigint
        WHEN 'month' THEN (extract(year FROM b) * 12 + extract(month FROM b) - extract(year FROM a) * 12 - extract(month FROM a))::bigint
        WHEN 'day' THEN (b::date - a::date)::bigint
        WHEN 'dayofyear' THEN (b::date - a::date)::bigint
        WHEN 'weekday' THEN (b::date - a::date)::bigint
        WHEN 'week' THEN (floor((tj_day_number(b) + 1) / 7.0) - floor((tj_day_number(a) + 1) / 7.0))::bigint
        WHEN 'hour' THEN (floor(extract(epoch FROM b) / 3600) - floor(extract(epoch FROM a) / 3600))::bigint
        WHEN 'minute' THEN (floor(extract(epoch FROM b) / 60) - floor(extract(epoch FROM a) / 60))::bigint
        WHEN 'second' THEN (floor(extract(epoch FROM b)) - floor(extract(epoch FROM a)))::bigint
        WHEN 'millisecond' THEN round((extract(epoch FROM b) - extract(epoch FROM a)) * 1000)::bigint
    END
$$;

-- datepart(part, d); year(), month() and day() are datepart too. The weekday
-- of a Sunday is 1.
CREATE OR REPLACE FUNCTION tj_datepart(part text, d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE part
        WHEN 'year' THEN extract(year FROM d)::int
        WHEN 'quarter' THEN extract(quarter FROM d)::int
        WHEN 'month' THEN extract(month FROM d)::int
        WHEN 'day' THEN extract(day FROM d)::int
        WHEN 'dayofyear' THEN extract(doy FROM d)::int
        WHEN 'weekday' THEN extract(dow FROM d)::int + 1
        WHEN 'week' THEN (floor((tj_day_number(d) + 1) / 7.0)
                          - floor((tj_day_number(date_trunc('year', d)) + 1) / 7.0) + 1)::int
        WHEN 'hour' THEN extract(hour FROM d)::int
        WHEN 'minute' THEN extract(minute FROM d)::int
        WHEN 'second' THEN floor(extract(second FROM d))::int
        WHEN 'millisecond' THEN (round(extract(milliseconds FROM d)) % 1000)::int
    END
$$;

-- ---- conversions -----------------------------------------------------------------

-- The text of a date-time in one of the server's convert styles; without a
-- style the stored shape yyyy-mm-dd hh:mi:ss.mmm.
CREATE OR REPLACE FUNCTION tj_datetime_text(d timestamp, style integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN style IS NULL THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN style IN (0, 100) THEN to_char(d, 'Mon') || ' ' || lpad(extract(day FROM d)::int::text, 2) || ' ' || to_char(d, 'YYYY')
                                    || ' ' || lpad(to_char(d, 'FMHH12'), 2) || ':' || to_char(d, 'MI')
                                    || CASE WHEN extract(hour FROM d) < 12 THEN 'AM' ELSE 'PM' END
        WHEN style = 1 THEN to_char(d, 'MM/DD/YY')
        WHEN style = 101 THEN to_char(d, 'MM/DD/YYYY')
        WHEN style = 2 THEN to_char(d, 'YY.MM.DD')
        WHEN style = 102 THEN to_char(d, 'YYYY.MM.DD')
        WHEN style = 3 THEN to_char(d, 'DD/MM/YY')
        WHEN style = 103 THEN to_char(d, 'DD/MM/YYYY')
        WHEN style IN (8, 108) THEN to_char(d, 'HH24:MI:SS')
        WHEN style = 11 THEN to_char(d, 'YY/MM/DD')
        WHEN style = 111 THEN to_char(d, 'YYYY/MM/DD')
        WHEN style = 12 THEN to_char(d, 'YYMMDD')
        WHEN style = 112 THEN to_char(d, 'YYYYMMDD')
        WHEN style IN (14, 114) THEN to_char(d, 'HH24:MI:SS:MS')
        WHEN style IN (20, 120) THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS')
        WHEN style IN (21, 121, 25) THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN style = 23 THEN to_char(d, 'YYYY-MM-DD')
        WHEN style = 126 THEN to_char(d, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
        ELSE tj_raise(style || ' is not a valid style number when converting from datetime to a character string.', '22023', NULL::text)
    END
$$;

-- convert(varchar(width), v[, style]): cut to the width (30 when none is
-- written; -1 for text, no limit), padded with blanks for char(width).
-- Numbers are written as the server writes them (no trailing zeros), text
-- with a style that holds a date-time is written in that style.
CREATE OR REPLACE FUNCTION tj_fit_text(s text, width integer, fixed integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN width > 0 AND fixed = 1 THEN rpad(s, width)
                WHEN width > 0 THEN left(s, width)
                ELSE s END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v text, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_fit_text(CASE WHEN style IS NOT NULL AND tj_parse_datetime(v) IS NOT NULL
                            THEN tj_datetime_text(tj_parse_datetime(v), style) ELSE v END, width, fixed)
$$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v timestamp, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tj_fit_text(tj_datetime_text(v, style), width, fixed) $$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v numeric, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tj_fit_text(trim_scale(v)::text, width, fixed) $$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v bigint, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tj_fit_text(v::text, width, fixed) $$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v double precision, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tj_fit_text(v::text, width, fixed) $$;
CREATE OR REPLACE FUNCTION tj_cvt_varchar(width integer, fixed integer, v bytea, style integer DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT tj_fit_text(convert_from(v, 'UTF8'), width, fixed) $$;

-- convert(int, v): blanks around the number are allowed and '' is 0, as on the server.
CREATE OR REPLACE FUNCTION tj_text_to_bigint(v text, type text) RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF btrim(v) = '' THEN
        RETURN 0;
    END IF;
    IF btrim(v) ~ '^[-+]?[0-9]+$' THEN
        BEGIN
            RETURN btrim(v)::bigint;
        EXCEPTION WHEN numeric_value_out_of_range THEN
            RAISE EXCEPTION USING MESSAGE = format('Arithmetic overflow error converting expression to data type %s.', type), ERRCODE = '22003';
        END;
    END IF;
    RAISE EXCEPTION USING MESSAGE = format('Conversion failed when converting the varchar value ''%s'' to data type %s.', v, type),
                          ERRCODE = '22018';
END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_bigint(v text, style integer DEFAULT NULL) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_text_to_bigint(v, 'bigint')
$$;
CREATE OR REPLACE FUNCTION tj_cvt_bigint(v numeric, style integer DEFAULT NULL) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT trunc(v)::bigint
$$;
CREATE OR REPLACE FUNCTION tj_cvt_bigint(v double precision, style integer DEFAULT NULL) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT trunc(v)::bigint
$$;
CREATE OR REPLACE FUNCTION tj_cvt_int(v text, style integer DEFAULT NULL) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN abs(tj_text_to_bigint(v, 'int')) > 2147483647
                THEN tj_raise('Arithmetic overflow error converting expression to data type int.', '22003', NULL::int)
                ELSE tj_text_to_bigint(v, 'int')::int END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_int(v numeric, style integer DEFAULT NULL) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT trunc(v)::int
$$;
CREATE OR REPLACE FUNCTION tj_cvt_int(v double precision, style integer DEFAULT NULL) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT trunc(v)::int
$$;

CREATE OR REPLACE FUNCTION tj_cvt_datetime(v text, style integer DEFAULT NULL) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_dt(v)
$$;
CREATE OR REPLACE FUNCTION tj_cvt_datetime(v timestamp, style integer DEFAULT NULL) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v
$$;
CREATE OR REPLACE FUNCTION tj_cvt_datetime(v numeric, style integer DEFAULT NULL) RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_dt(v)
$$;
CREATE OR REPLACE FUNCTION tj_cvt_date(v text, style integer DEFAULT NULL) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_dt(v)::date
$$;
CREATE OR REPLACE FUNCTION tj_cvt_date(v timestamp, style integer DEFAULT NULL) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v::date
$$;

CREATE OR REPLACE FUNCTION tj_cvt_bit(v text, style integer DEFAULT NULL) RETURNS smallint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    ELSIF lower(btrim(v)) = 'true' THEN
        RETURN 1;
    ELSIF lower(btrim(v)) = 'false' THEN
        RETURN 0;
    ELSIF btrim(v) ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
        RETURN CASE WHEN btrim(v)::numeric <> 0 THEN 1 ELSE 0 END;
    END IF;
    RAISE EXCEPTION USING MESSAGE = format('Conversion failed when converting the varchar value ''%s'' to data type bit.', btrim(v)),
                          ERRCODE = '22018';
END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_bit(v numeric, style integer DEFAULT NULL) RETURNS smallint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN 1::smallint ELSE 0::smallint END
$$;

CREATE OR REPLACE FUNCTION tj_cvt_money(v text, style integer DEFAULT NULL) RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    ELSIF btrim(v) ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
        RETURN round(btrim(v)::numeric, 4);
    END IF;
    RAISE EXCEPTION USING MESSAGE = 'Cannot convert a char value to money. The char value has incorrect syntax.', ERRCODE = '22018';
END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_money(v numeric, style integer DEFAULT NULL) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT round(v, 4)
$$;

CREATE OR REPLACE FUNCTION tj_cvt_numeric(v text, style integer DEFAULT NULL) RETURNS numeric LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    ELSIF btrim(v) ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
        RETURN btrim(v)::numeric;
    END IF;
    RAISE EXCEPTION USING MESSAGE = 'Error converting data type varchar to numeric.', ERRCODE = '22018';
END
$$;
CREATE OR REPLACE FUNCTION tj_cvt_numeric(v numeric, style integer DEFAULT NULL) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT v
$$;

-- ---- text ------------------------------------------------------------------------

-- Bytes of text in GBK, the width a varchar column of the Chinese code page
-- counts; a character GBK lacks counts one byte (the server stores '?').
-- Trailing blanks of blank-padded text count too.
CREATE OR REPLACE FUNCTION tj_gbk_length(v text) RETURNS integer LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    n integer := 0;
    c text;
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    BEGIN
        RETURN octet_length(convert_to(v, 'GBK'));
    EXCEPTION WHEN untranslatable_character THEN
        NULL;
    END;
    FOREACH c IN ARRAY regexp_split_to_array(v, '') LOOP
        BEGIN
            n := n + octet_length(convert_to(c, 'GBK'));
        EXCEPTION WHEN untranslatable_character THEN
            n := n + 1;
        END;
    END LOOP;
    RETURN n;
END
$$;

-- The check of a varchar(n) (chars = 0, GBK bytes) or nvarchar(n) (chars = 1,
-- characters) column: longer text is refused with the server's error.
CREATE OR REPLACE FUNCTION tj_width(v bpchar, n integer, chars integer, tbl text, col text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    pad integer;
    len integer;
BEGIN
    IF v IS NULL THEN
        RETURN true;
    END IF;
    pad := octet_length(v) - octet_length(v::text);
    len := CASE WHEN chars = 1 THEN char_length(v::text) ELSE tj_gbk_length(v::text) END + pad;
    IF len <= n THEN
        RETURN true;
    END IF;
    RAISE EXCEPTION USING MESSAGE = format('String or binary data would be truncated in table ''%s'', column ''%s''.', tbl, col),
                          ERRCODE = '22001';
END
$$;

-- The widths of a table's varchar(n) and nvarchar(n) columns (kept in the
-- columns' comments) are checked by one trigger per table, which fires
-- before a row is written and only when one of those columns is: a CHECK
-- constraint per column would be read anew from the catalogue by every
-- statement that writes the table, and tested on every update, also of a
-- counter or a flag. Text whose UTF-8 fits fits in GBK and in characters
-- too, so only longer text is measured: the trigger's condition passes a
-- row whose text is short without calling the function (a third of the
-- cost of writing a result row). The trigger is named to fire after
-- the table's own BEFORE triggers, as a CHECK is tested after them. Called
-- when a table is made, and again whenever its columns change.
CREATE OR REPLACE FUNCTION tj_width_trigger(tbl regclass) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    name text;
    fn text;
    body text := '';
    cols text := '';
    long text := '';
    c record;
BEGIN
    SELECT relname, format('%I.%I', relnamespace::regnamespace::text, 'tj_width_' || relname) INTO name, fn
    FROM pg_class WHERE oid = tbl;
    FOR c IN
        SELECT a.attname, substring(d.description FROM '\((\d+)\)$') AS width, (d.description LIKE 'n%')::int AS chars
        FROM pg_attribute a
        JOIN pg_description d ON d.objoid = a.attrelid AND d.classoid = 'pg_class'::regclass AND d.objsubid = a.attnum
        WHERE a.attrelid = tbl AND a.attnum > 0 AND NOT a.attisdropped AND d.description ~ '^\w+\(\d+\)$'
        ORDER BY a.attnum
    LOOP
        body := body || format('IF octet_length(NEW.%1$I) > %2$s THEN PERFORM tj_width(NEW.%1$I, %2$s, %3$s, %4$L, %5$L); END IF; ',
                               c.attname, c.width, c.chars, name, c.attname);
        cols := cols || CASE WHEN cols = '' THEN '' ELSE ', ' END || quote_ident(c.attname);
        long := long || CASE WHEN long = '' THEN '' ELSE ' OR ' END || format('octet_length(NEW.%I) > %s', c.attname, c.width);
    END LOOP;
    EXECUTE format('DROP TRIGGER IF EXISTS zz_tj_width ON %s', tbl);
    IF cols = '' THEN
        RETURN;
    END IF;
    EXECUTE format('CREATE OR REPLACE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS %L', fn, 'BEGIN ' || body || 'RETURN NEW; END');
    EXECUTE format('CREATE TRIGGER zz_tj_width BEFORE INSERT OR UPDATE OF %s ON %s FOR EACH ROW WHEN (%s) EXECUTE FUNCTION %s()',
                   cols, tbl, long, fn);
END
$$;

-- len(): characters without the trailing blanks.
CREATE OR REPLACE FUNCTION tj_len(v text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT char_length(rtrim(v, ' '))
$$;
CREATE OR REPLACE FUNCTION tj_len(v numeric) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT char_length(trim_scale(v)::text)
$$;
CREATE OR REPLACE FUNCTION tj_len(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT char_length(v::text)
$$;
CREATE OR REPLACE FUNCTION tj_len(v timestamp) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT char_length(tj_datetime_text(v, NULL))
$$;

-- datalength(): bytes as the server stores them.
CREATE OR REPLACE FUNCTION tj_datalength(v bpchar) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_gbk_length(v::text) + octet_length(v) - octet_length(v::text)
$$;
CREATE OR REPLACE FUNCTION tj_datalength(v text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_gbk_length(v)
$$;
CREATE OR REPLACE FUNCTION tj_datalength(v bytea) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT octet_length(v)
$$;
CREATE OR REPLACE FUNCTION tj_datalength(v integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL ELSE 4 END
$$;
CREATE OR REPLACE FUNCTION tj_datalength(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v IS NULL THEN NULL ELSE 8 END
$$;

-- Text as the collation compares it: full-width forms as ASCII, ASCII
-- letters in upper case (the embedded backend's folding).
CREATE OR REPLACE FUNCTION tj_fold(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT upper(translate(v COLLATE "C",
        '！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～　',
        '!"#$%&''()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~ '))
$$;

-- A LIKE pattern of the server (% _ [abc] [a-c] [^abc], an optional escape
-- character) as a regular expression matching the whole text. The pattern
-- may come with a column's case-insensitive collation, which regular
-- expressions refuse: its characters are taken byte-wise (collation "C").
CREATE OR REPLACE FUNCTION tj_like_regex(p text, esc text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    chars text[] := regexp_split_to_array(p COLLATE "C", '');
    n integer := coalesce(array_length(chars, 1), 0);
    i integer := 1;
    j integer;
    c text;
    r text := '^';
    cls text;
BEGIN
    WHILE i <= n LOOP
        c := chars[i];
        IF esc IS NOT NULL AND c = esc AND i < n THEN
            r := r || '\' || chars[i + 1];
            i := i + 2;
            CONTINUE;
        END IF;
        IF c = '%' THEN
            r := r || '.*';
        ELSIF c = '_' THEN
            r := r || '.';
        ELSIF c = '[' THEN
            j := i + 1;
            WHILE j <= n AND chars[j] <> ']' LOOP
                j := j + 1;
            END LOOP;
            IF j > n THEN
                r := r || '\[';
            ELSE
                cls := '';
                FOR k IN i + 1 .. j - 1 LOOP
                    IF k = i + 1 AND chars[k] = '^' THEN
                        cls := cls || '^';
                    ELSIF chars[k] IN ('\', '[', ']') THEN
                        cls := cls || '\' || chars[k];
                    ELSE
                        cls := cls || chars[k];
                    END IF;
                END LOOP;
                r := r || '[' || cls || ']';
                i := j;
            END IF;
        ELSIF c COLLATE "C" ~ '[.^$*+?(){}|\\\[\]]' THEN
            r := r || '\' || c;
        ELSE
            r := r || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN r || '$';
END
$$;

-- LIKE as the server's collation matches: case and width ignored. A
-- case-insensitive collation refuses LIKE, so both sides are folded and
-- compared byte by byte.
CREATE OR REPLACE FUNCTION tj_like(a text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN strpos(p COLLATE "C", '[') > 0
                THEN tj_fold(a) COLLATE "C" ~ tj_like_regex(tj_fold(p), NULL)
                ELSE tj_fold(a) COLLATE "C" LIKE tj_fold(p) COLLATE "C" ESCAPE '' END
$$;
CREATE OR REPLACE FUNCTION tj_like(a text, p text, esc text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN char_length(esc) <> 1
                THEN tj_raise('ESCAPE expression must be a single character', '22019', NULL::boolean)
                WHEN strpos(p COLLATE "C", '[') > 0
                THEN tj_fold(a) COLLATE "C" ~ tj_like_regex(tj_fold(p), tj_fold(esc))
                ELSE tj_fold(a) COLLATE "C" LIKE tj_fold(p) COLLATE "C" ESCAPE tj_fold(esc) END
$$;

-- charindex(find, s[, start]): the position of find in s, case ignored; 0 when absent.
CREATE OR REPLACE FUNCTION tj_charindex(find text, s text, start integer DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN find IS NULL OR s IS NULL THEN NULL
                WHEN char_length(find) = 0 THEN 0
                ELSE coalesce(nullif(strpos(lower(substr(s COLLATE "C", greatest(start, 1))), lower(find COLLATE "C")), 0)
                              + greatest(start, 1) - 1, 0)
           END
$$;

-- replace() searches text, which a case-insensitive collation refuses: it
-- searches the characters as they are (as the embedded database does).
CREATE OR REPLACE FUNCTION tj_replace(s text, a text, b text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT replace(s COLLATE "C", a COLLATE "C", b COLLATE "C")
$$;

-- ---- operators ---------------------------------------------------------------------

-- '+' joins text; text added to a number is read as a number, as on the
-- server; a number of days added to a date-time moves it.
CREATE OR REPLACE FUNCTION tj_concat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION tj_text_plus_int(a text, b integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT tj_cvt_int(a) + b
$$;
CREATE OR REPLACE FUNCTION tj_int_plus_text(a integer, b text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT a + tj_cvt_int(b)
$$;
CREATE OR REPLACE FUNCTION tj_datetime_plus_days(a timestamp, b double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT a + round(b * 86400000)::bigint * interval '1 millisecond'
$$;
CREATE OR REPLACE FUNCTION tj_datetime_minus_days(a timestamp, b double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT a - round(b * 86400000)::bigint * interval '1 millisecond'
$$;
DO $$
BEGIN
    IF to_regoperator('+(text,text)') IS NULL THEN
        CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = tj_concat);
    END IF;
    IF to_regoperator('+(text,integer)') IS NULL THEN
        CREATE OPERATOR + (LEFTARG = text, RIGHTARG = integer, FUNCTION = tj_text_plus_int);
    END IF;
    IF to_regoperator('+(integer,text)') IS NULL THEN
        CREATE OPERATOR + (LEFTARG = integer, RIGHTARG = text, FUNCTION = tj_int_plus_text);
    END IF;
    IF to_regoperator('+(timestamp without time zone,double precision)') IS NULL THEN
        CREATE OPERATOR + (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = tj_datetime_plus_days);
    END IF;
    IF to_regoperator('-(timestamp without time zone,double precision)') IS NULL THEN
        CREATE OPERATOR - (LEFTARG = timestamp, RIGHTARG = double precision, FUNCTION = tj_datetime_minus_days);
    END IF;
END
$$;

-- round(float, n) as the server has it (PostgreSQL rounds exact numbers only).
CREATE OR REPLACE FUNCTION round(v double precision, n integer) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT round(v::numeric, n)::double precision
$$;

-- Examination numbers (tjhao columns) compare byte-wise: the program gives
-- every column of that name the collation "C" when it makes a table. A
-- database made before that has its tables' columns changed here (their
-- indexes are rebuilt; the rows stay as they are).
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT c.relname, format_type(a.atttypid, a.atttypmod) AS typ
        FROM pg_attribute a
        JOIN pg_class c ON c.oid = a.attrelid
        WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' AND a.attname = 'tjhao'
          AND NOT a.attisdropped AND a.attcollation <> 'pg_catalog."C"'::regcollation
    LOOP
        -- (a trigger that names the column is made again around the change)
        EXECUTE format('DROP TRIGGER IF EXISTS zz_tj_width ON %I', t.relname);
        EXECUTE format('ALTER TABLE %I ALTER COLUMN tjhao TYPE %s COLLATE "C"', t.relname, t.typ);
        PERFORM tj_width_trigger(t.relname::regclass);
    END LOOP;
END
$$;

-- Widths: a database made before the trigger has a CHECK constraint per
-- column; they give way to the table's trigger.
DO $$
DECLARE
    t record;
    c record;
BEGIN
    FOR t IN
        SELECT DISTINCT conrelid::regclass AS tbl
        FROM pg_constraint
        WHERE contype = 'c' AND connamespace = current_schema()::regnamespace AND pg_get_constraintdef(oid) LIKE '%tj_width(%'
    LOOP
        FOR c IN
            SELECT conname FROM pg_constraint WHERE conrelid = t.tbl AND contype = 'c' AND pg_get_constraintdef(oid) LIKE '%tj_width(%'
        LOOP
            EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', t.tbl, c.conname);
        END LOOP;
        PERFORM tj_width_trigger(t.tbl);
    END LOOP;
END
$$;
