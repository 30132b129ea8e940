-- The three functions on every kind of value, and the errors they give.
-- utf8mb4 text gives its code; NULL in any argument gives NULL.
SELECT value, pinyin_initials(value) AS initials
  FROM (SELECT 1 AS n, '中国' AS value UNION ALL SELECT 2, '中国abc 123' UNION ALL SELECT 3, '招商银行'
        UNION ALL SELECT 4, '' UNION ALL SELECT 5, 'Θ⑩ＡＢ' UNION ALL SELECT 6, NULL) AS cases
  ORDER BY n;
SELECT pinyin_code('中国', 1) AS full, pinyin_code('中国', 1, 5) AS cut,
       pinyin_code('你好，世界。', 7) AS kept, pinyin_code('中★国', 2) AS marked,
       pinyin_code('中😀国', 6) AS emoji, pinyin_code('中国', -1) AS negative,
       pinyin_code('中国', 1, 0) AS zero_len;
SELECT pinyin_code(NULL, 1) IS NULL AS null_text, pinyin_code('中国', NULL) IS NULL AS null_options,
       pinyin_code('中国', 1, NULL) IS NULL AS null_max_len,
       pinyin_initials('中国', NULL) IS NULL AS null_readings,
       pinyin_match(NULL, 'zg') IS NULL AS null_match_text, pinyin_match('中国', NULL) IS NULL AS null_query;

-- Numbers are coded as their text. The result is a binary string: the
-- server gives a loadable function's string no character set.
SELECT pinyin_initials(123) AS an_integer, pinyin_initials(12.5) AS a_decimal, pinyin_code(1e3, 0) AS a_real,
       CHARSET(pinyin_initials('中国')) AS charset;

-- A code longer than the server's result buffer of 255 bytes: 600 hanzi.
SELECT pinyin_initials(REPEAT('中', 600)) = REPEAT('Z', 600) AS long_initials,
       pinyin_code(REPEAT('中', 600), 1) = REPEAT('ZHONG', 600) AS long_code,
       pinyin_code(REPEAT('中', 600), 1, 1000) = REPEAT('ZHONG', 200) AS long_cut;

-- The server sizes what holds a result (a temporary table for GROUP BY, a
-- column of CREATE TABLE ... AS) by the longest code the text can give:
-- two syllables of six letters from two characters, and every reading.
CREATE TABLE polyphones (name VARCHAR(2));
INSERT INTO polyphones VALUES ('重重'), ('长长'), ('鹴鹴');
SELECT pinyin_code(name, 1) AS syllables, COUNT(*) AS names FROM polyphones
  GROUP BY syllables ORDER BY syllables;
SELECT pinyin_code(name, 1, 255, 'all') AS every, COUNT(*) AS names FROM polyphones
  GROUP BY every ORDER BY every;
CREATE TABLE codes AS SELECT pinyin_code(name, 1, 255, 'all') AS every FROM polyphones;
SELECT every FROM codes ORDER BY every;

-- The reading modes: the legacy code unless named, then phrases, names and
-- every reading.
SELECT pinyin_initials('重庆银行') AS legacy, pinyin_initials('重庆银行', 'phrases') AS phrases,
       pinyin_initials('单雄信', 'names') AS name, pinyin_initials('重庆', 'all') AS every,
       pinyin_code('单雄信', 1, 255, 'names') AS full, pinyin_code('重庆', 1, 4, 'all') AS every_cut;

-- The search: initials, whole syllables or both, anywhere in the text.
SELECT pinyin_match('中国银行', 'zgyh') AS initials, pinyin_match('北京烤鸭', 'beijingky') AS mixed,
       pinyin_match('北京烤鸭', 'jky') AS inside, pinyin_match('中国', 'zhongg') AS typed,
       pinyin_match('重庆火锅', 'cqhg') AS reading, pinyin_match('重庆火锅', 'zqhg') AS legacy,
       pinyin_match('中国银行', 'zgyx') AS xing, pinyin_match('中国银行', '') AS empty;
SELECT name, pinyin_match(name, query) AS matches
  FROM (SELECT 1 AS n, '招商银行' AS name, 'zs' AS query UNION ALL SELECT 2, '招商银行', 'yh'
        UNION ALL SELECT 3, '招商银行', 'zgyh' UNION ALL SELECT 4, 'iPhone 15', 'IPHONE15') AS cases
  ORDER BY n;

-- Errors: the argument count, the types of options, max_len, readings and
-- the query, and their values, refused before the first row when they are
-- constant and at the row that has them when they are not.
SELECT pinyin_initials();
SELECT pinyin_initials('中国', 'phrases', 1);
SELECT pinyin_code('中国');
SELECT pinyin_code('中国', 1, 2, 'all', 5);
SELECT pinyin_match('中国');
SELECT pinyin_code('中国', 1.5);
SELECT pinyin_code('中国', 1e0);
SELECT pinyin_code('中国', '1');
SELECT pinyin_code('中国', 1, '5');
SELECT pinyin_code('中国', 4294967296);
SELECT pinyin_code('中国', 1, -2147483649);
SELECT pinyin_initials('中国', 3);
SELECT pinyin_initials('中国', 'pinyin');
SELECT pinyin_code('中国', 1, 10, 'best');
SELECT pinyin_match('中国', 7);
SELECT pinyin_match('北京', 'bj-ky');
SELECT pinyin_match('北京', '北，');
SELECT pinyin_match('北京', REPEAT('a', 256));
SELECT n, pinyin_code('中国', n) AS code FROM (SELECT 1 AS n UNION ALL SELECT 4294967296) AS numbers;
SELECT n, pinyin_initials('重庆', m) AS code
  FROM (SELECT 1 AS n, 'phrases' AS m UNION ALL SELECT 2, 'pinyin') AS modes;
SELECT n, pinyin_match('北京', q) AS matches
  FROM (SELECT 1 AS n, 'bj' AS q UNION ALL SELECT 2, 'b-j') AS queries;

-- Text that is not UTF-8, here the GBK bytes of 中国 in a binary string.
SELECT pinyin_initials(x'D6D0B9FA');
SELECT pinyin_code(x'41D6D0', 1);
SELECT pinyin_match(x'D6D0B9FA', 'zg');

-- The declared length of a result holds the longest code: € is one GBK
-- byte and three of UTF-8, so a code cut to 2 bytes of GBK is up to 6
-- bytes, whole in a table made from it, a UNION and a GROUP BY.
CREATE TABLE euro AS SELECT pinyin_code('€€中', 4, 2) AS code;
SELECT code, LENGTH(code) FROM euro;
SELECT pinyin_code('€€中', 4, 2) AS code UNION SELECT 'x';
SELECT pinyin_code(name, 4, 2) AS code, COUNT(*)
  FROM (SELECT '€€' AS name UNION ALL SELECT '€€中') AS t GROUP BY code;
DROP TABLE euro;

-- Codes past the 32 MiB a thread keeps are whole: 8,000,000 × 中 in whole
-- syllables is 40,000,000 bytes; after a 36 MB text the empty text gets
-- its own empty code.
SELECT LENGTH(pinyin_code(REPEAT('中', 8000000), 1)) AS whole;
SELECT LENGTH(pinyin_initials(REPEAT('中', 12000000))) AS initials,
  QUOTE(pinyin_initials('')) AS empty;
