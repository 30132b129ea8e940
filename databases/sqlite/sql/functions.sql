-- The two functions on every kind of value, and the errors they give.
.load ./libqorvane_sqlite
.headers on
.mode list
.echo on

-- TEXT is UTF-8 and gives TEXT; NULL in any argument gives NULL.
SELECT column1 AS value, typeof(pinyin_initials(column1)) AS type, pinyin_initials(column1) AS initials
  FROM (VALUES ('中国'), ('中国abc 123'), ('招商银行'), (''), ('Θ⑩ＡＢ'), (NULL));
SELECT pinyin_code('中国', 1) AS full, pinyin_code('中国', 1, 5) AS cut,
       pinyin_code('你好，世界。', 7) AS kept, pinyin_code('中★国', 2) AS marked, pinyin_code('中😀国', 6) AS emoji,
       pinyin_code('中国', -1) AS negative, pinyin_code('中国', 1, 0) AS zero_len,
       pinyin_code(NULL, 1) IS NULL AS null_text, pinyin_code('中国', NULL) IS NULL AS null_options,
       pinyin_code('中国', 1, NULL) IS NULL AS null_max_len;

-- A BLOB is GBK (中国 is D6D0 B9FA) and gives a BLOB.
SELECT typeof(pinyin_initials(X'D6D0B9FA')) AS type, hex(pinyin_initials(X'D6D0B9FA')) AS initials,
       hex(pinyin_code(X'D6D0B9FA', 1)) AS full, hex(pinyin_initials(X'')) AS empty,
       typeof(pinyin_initials(X'')) AS empty_type, hex(pinyin_initials(X'D6')) AS half;

-- Numbers are coded as their text.
SELECT pinyin_initials(123) AS integer, pinyin_initials(12.5) AS real,
       typeof(pinyin_initials(123)) AS type, pinyin_code(12.5, 0) AS code;

-- A code longer than the functions' stack buffer: 600 hanzi.
SELECT pinyin_initials(replace(hex(zeroblob(300)), '0', '中')) = replace(hex(zeroblob(300)), '0', 'Z') AS long_initials,
       length(pinyin_code(replace(hex(zeroblob(300)), '0', '中'), 1)) AS long_length;

-- The reading modes: the legacy code unless named, then phrases, names and
-- every reading, on GBK bytes too.
SELECT pinyin_initials('重庆银行') AS legacy, pinyin_initials('重庆银行', 'legacy') AS named,
       pinyin_initials('重庆银行', 'phrases') AS phrases, pinyin_initials('单雄信', 'names') AS name,
       pinyin_initials('重庆', 'all') AS every, pinyin_code('单雄信', 1, 255, 'names') AS full,
       hex(pinyin_initials(X'D6D8C7EC', 'phrases')) AS gbk,
       pinyin_initials('重庆', NULL) IS NULL AS null_readings;

-- Errors: options and max_len must be 32-bit integers, readings a mode's
-- name, text valid UTF-8, and the argument count right.
SELECT pinyin_code('中国', 1.0);
SELECT pinyin_code('中国', '1');
SELECT pinyin_code('中国', X'01');
SELECT pinyin_code('中国', 4294967296);
SELECT pinyin_code('中国', 1, 2.5);
SELECT pinyin_initials(CAST(X'41FF42' AS TEXT));
SELECT pinyin_initials('中', '国');
SELECT pinyin_code('中国');
SELECT pinyin_code('中国', 1, 2, 3);
SELECT pinyin_initials('中', 'phrases', 1);
SELECT pinyin_code('中国', 1, 2, 'phrases', 5);
-- Codes past the 32 MiB a thread keeps are whole: 8,000,000 × 中 in whole
-- syllables is 40,000,000 bytes, also in a stored generated column; and
-- after a 36 MB text the empty text gets its own empty code.
SELECT length(pinyin_code(replace(printf('%.*c', 8000000, 'x'), 'x', '中'), 1));
CREATE TABLE long_names(name TEXT,
  code TEXT GENERATED ALWAYS AS (pinyin_code(name, 1)) STORED);
INSERT INTO long_names VALUES (replace(printf('%.*c', 8000000, 'x'), 'x', '中'));
SELECT length(code), substr(code, 1, 10), substr(code, -5) FROM long_names;
SELECT length(pinyin_initials(replace(printf('%.*c', 12000000, 'x'), 'x', '中'))),
  quote(pinyin_initials(''));
-- The position of a bad byte, from 1.
SELECT pinyin_code(CAST(X'E4B8AD41FF' AS TEXT), 1);
