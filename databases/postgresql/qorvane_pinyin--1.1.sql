-- The functions of qorvane_pinyin 1.1. Immutable and parallel safe, so
-- generated columns, expression indexes and parallel queries may use them.
-- The script is ASCII, so that it reads the same in a database of any encoding.
\echo Use "CREATE EXTENSION qorvane_pinyin" to load this file. \quit

CREATE FUNCTION pinyin_initials(text) RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_initials_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_initials(text) IS
  'the initials code of text, as the window gives it: one upper-case initial a hanzi, ASCII as typed';

CREATE FUNCTION pinyin_initials(bytea) RETURNS bytea
  AS 'MODULE_PATHNAME', 'pinyin_initials_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_initials(bytea) IS
  'the initials code of GBK bytes, as GBK bytes';

CREATE FUNCTION pinyin_code(text, options int, max_len int DEFAULT 2147483647)
  RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_code_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_code(text, int, int) IS
  'the pinyin code of text under the option bits 1 (whole syllables), 2 (? for no reading), 4 (keep punctuation), cut to max_len bytes';

CREATE FUNCTION pinyin_code(bytea, options int, max_len int DEFAULT 2147483647)
  RETURNS bytea
  AS 'MODULE_PATHNAME', 'pinyin_code_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_code(bytea, int, int) IS
  'the pinyin code of GBK bytes, as GBK bytes';

-- The reading modes: readings is 'legacy', 'phrases', 'names' or 'all'.
CREATE FUNCTION pinyin_initials(text, readings text) RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_initials_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_initials(text, text) IS
  'the initials code of text in a reading mode: phrases, names, all or legacy';

CREATE FUNCTION pinyin_initials(bytea, readings text) RETURNS bytea
  AS 'MODULE_PATHNAME', 'pinyin_initials_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_initials(bytea, text) IS
  'the initials code of GBK bytes in a reading mode, as GBK bytes';

CREATE FUNCTION pinyin_code(text, options int, max_len int, readings text)
  RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_code_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_code(text, int, int, text) IS
  'the pinyin code of text under the option bits, cut to max_len bytes, in a reading mode';

CREATE FUNCTION pinyin_code(bytea, options int, max_len int, readings text)
  RETURNS bytea
  AS 'MODULE_PATHNAME', 'pinyin_code_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_code(bytea, int, int, text) IS
  'the pinyin code of GBK bytes in a reading mode, as GBK bytes';

-- A query of initials, whole syllables or both ('bjky', 'beijingky' or 'jky'
-- for the text of Beijing roast duck), by any reading of each hanzi.
CREATE FUNCTION pinyin_match(text, query text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'pinyin_match_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_match(text, text) IS
  'whether a run of the text is spelled by the query: initials, whole syllables or both, by any reading of each hanzi';

CREATE FUNCTION pinyin_match(bytea, query text) RETURNS boolean
  AS 'MODULE_PATHNAME', 'pinyin_match_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_match(bytea, text) IS
  'whether a run of the GBK bytes is spelled by the query';

-- The key of a trigram index for the search: every three initials that three
-- consecutive characters may take, upper case, space-separated; a pg_trgm
-- index over it finds every text a query of initials matches. ASCII, so
-- text for GBK bytes too.
CREATE FUNCTION pinyin_search_key(text) RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_search_key_text'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_search_key(text) IS
  'the key of a trigram index for the search: every three initials that three consecutive characters may take';

CREATE FUNCTION pinyin_search_key(bytea) RETURNS text
  AS 'MODULE_PATHNAME', 'pinyin_search_key_bytea'
  LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION pinyin_search_key(bytea) IS
  'the key of a trigram index for the search, of GBK bytes';
