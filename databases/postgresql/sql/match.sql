-- Search by pinyin: pinyin_match on a table of cases and the errors it
-- gives, then the indexed search over every reading's initials with
-- pg_trgm.

-- The query is a column here, so each row brings its own query and none
-- may answer with the query parsed for the row before.
SELECT what, text, query, pinyin_match(text, query) AS matches
  FROM (VALUES (1, 'initials', '中国银行', 'zgyh'), (2, 'whole syllables', '北京烤鸭', 'beijingkaoya'),
               (3, 'mixed', '北京烤鸭', 'beijingky'), (4, 'a run inside', '北京烤鸭', 'jky'),
               (5, 'typed prefix', '中国', 'zhongg'), (6, 'upper case', '中国', 'ZhongGuo'),
               (7, '重 read chong', '重庆火锅', 'cqhg'), (8, '重 read zhong', '重庆火锅', 'zqhg'),
               (9, '行 read xing', '中国银行', 'zgyx'), (10, 'polyphone typed', '重庆', 'chongq'),
               (11, 'space and apostrophe', '北京 烤鸭', 'bei''jing ky'), (12, 'ASCII', 'iPhone 15 Pro', 'IPHONE15p'),
               (13, 'the same query, another text', '北京烤鸭', 'zgyh'), (14, 'order', '北京烤鸭', 'bjyk'),
               (15, 'longer than the text', '北京烤鸭', 'bjkyd'), (16, 'a symbol takes nothing', '北京Θ', 'bjth'),
               (17, 'empty query', '北京烤鸭', ''), (18, 'empty text', '', 'b'),
               (19, 'NULL text', NULL, 'b'), (20, 'NULL query', '北京', NULL)) AS cases (n, what, text, query)
  ORDER BY n;
SELECT pinyin_match('中国银行', 'zgyh');
-- bytea is GBK (中国银行 is D6D0 B9FA D2F8 D0D0).
SELECT pinyin_match('\xd6d0b9fad2f8d0d0'::bytea, 'zgyh') AS gbk,
       pinyin_match('\xd6d0b9fad2f8d0d0'::bytea, 'zgyy') AS gbk_no,
       pinyin_match(convert_to('重庆火锅', 'GBK'), 'cqhg') AS converted;

-- Errors: a query holds ASCII letters, digits, spaces and apostrophes only,
-- at most 255 letters and digits; the error names the byte.
SELECT pinyin_match('中国', 'zg-y');
SELECT pinyin_match('中国', '中国');
SELECT pinyin_match('中国', repeat('z', 256));
SELECT count(*) FROM (VALUES ('中国'), ('北京')) AS t (name) WHERE pinyin_match(name, 'bj!');

-- The indexed search: a trigram index over the initials of every reading,
-- comma-joined (pinyin_initials(name, 'all')). Hanzi give upper-case
-- initials and ASCII stays as typed, so the query's letters are searched
-- with ILIKE, which the index serves too.
CREATE EXTENSION pg_trgm;
CREATE TABLE shops (id serial PRIMARY KEY, name text NOT NULL);
CREATE INDEX shops_initials ON shops USING gin (pinyin_initials(name, 'all') gin_trgm_ops);
INSERT INTO shops (name) VALUES ('北京烤鸭'), ('北京烤鸭店'), ('南京板鸭'), ('重庆火锅'),
  ('重庆小面'), ('中国银行'), ('北京站'), ('北京中华书局'), ('北京足球'), ('北京Θ'), ('kfc北京店');

-- The table is small, so the planner is told to keep off a sequential
-- scan; the query bjky becomes ILIKE '%BJKY%', and pinyin_match rechecks
-- the rows the index finds.
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT name FROM shops
 WHERE pinyin_initials(name, 'all') ILIKE '%BJKY%' AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE pinyin_initials(name, 'all') ILIKE '%BJKY%' AND pinyin_match(name, 'bjky') ORDER BY id;
SELECT query, array(SELECT name FROM shops WHERE pinyin_initials(name, 'all') ILIKE '%' || query || '%'
                      AND pinyin_match(name, query) ORDER BY id) AS found
  FROM (VALUES ('cqhg'), ('zqhg'), ('zgyh'), ('kfcbjd')) AS q (query);
-- The last hanzi may take the first letters of its syllable (zh of 站),
-- so bjzh looks for BJZ; of what the index finds, the recheck keeps the
-- matches. 北京Θ is found for bjth, as Θ is coded TH, but a symbol takes
-- nothing in a search.
SELECT name, pinyin_initials(name, 'all') AS initials, pinyin_match(name, 'bjzh') AS matches
  FROM shops WHERE pinyin_initials(name, 'all') ILIKE '%BJZ%' ORDER BY id;
SELECT name, pinyin_initials(name, 'all') AS initials, pinyin_match(name, 'bjth') AS matches
  FROM shops WHERE pinyin_initials(name, 'all') ILIKE '%BJTH%' ORDER BY id;
RESET enable_seqscan;
