-- qorvane_pinyin 1.1 over 1.0: search by pinyin, pinyin_match and pinyin_search_key.
-- The script is ASCII, so that it reads the same in a database of any encoding.
\echo Use "ALTER EXTENSION qorvane_pinyin UPDATE TO '1.1'" to load this file. \quit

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
