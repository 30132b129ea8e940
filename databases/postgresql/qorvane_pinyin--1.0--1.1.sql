-- qorvane_pinyin 1.1 over 1.0: search by pinyin, pinyin_match.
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
