-- Search by pinyin: pinyin_match on a table of cases and the errors it
-- gives, then the search key and the indexed search over it with pg_trgm.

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
               (19, 'NULL text', NULL, 'b'), (20, 'NULL query', '北京', NULL), (21, 'a hanzi takes itself', '中国银行', '中g银h')) AS cases (n, what, text, query)
  ORDER BY n;
SELECT pinyin_match('中国银行', 'zgyh');
-- bytea is GBK (中国银行 is D6D0 B9FA D2F8 D0D0).
SELECT pinyin_match('\xd6d0b9fad2f8d0d0'::bytea, 'zgyh') AS gbk,
       pinyin_match('\xd6d0b9fad2f8d0d0'::bytea, 'zgyy') AS gbk_no,
       pinyin_match(convert_to('重庆火锅', 'GBK'), 'cqhg') AS converted;

-- Errors: a query holds hanzi, ASCII letters, digits, spaces and apostrophes
-- only, at most 255 of them but spaces and apostrophes; the error names the byte.
SELECT pinyin_match('中国', 'zg-y');
SELECT pinyin_match('中国', '中，');
SELECT pinyin_match('中国', repeat('z', 256));
SELECT count(*) FROM (VALUES ('中国'), ('北京')) AS t (name) WHERE pinyin_match(name, 'bj!');

-- The search key: every three initials that three consecutive characters
-- may take, upper case, each once, in byte order. Characters that take
-- nothing are passed over, one that breaks a run (😀, outside GBK) starts
-- afresh, and fewer than three give no key. bytea is GBK and gives the
-- same key, as text.
SELECT text, pinyin_search_key(text) AS key
  FROM (VALUES (1, '重庆人'), (2, '重庆火锅'), (3, '中国银行'), (4, '北京'), (5, '北京 烤鸭'),
               (6, '北京😀烤鸭'), (7, 'kfc北京店'), (8, 'iPhone 15'), (9, ''), (10, NULL)) AS cases (n, text)
  ORDER BY n;
SELECT pinyin_search_key('\xd6d0b9fad2f8d0d0'::bytea) AS gbk,
       pg_typeof(pinyin_search_key('\xd6d0b9fad2f8d0d0'::bytea)) AS gbk_type,
       pinyin_search_key(NULL::bytea) IS NULL AS null_gbk;

-- The indexed search: a trigram index over the key. Each query of
-- initials asks for each three consecutive letters of it with a LIKE of
-- its own; the planner joins them in one scan of the index. The key is
-- upper case, ASCII too, so LIKE needs no ILIKE.
CREATE EXTENSION pg_trgm;
CREATE TABLE shops (id serial PRIMARY KEY, name text NOT NULL);
CREATE INDEX shops_key ON shops USING gin (pinyin_search_key(name) gin_trgm_ops);
INSERT INTO shops (name) VALUES ('北京烤鸭'), ('北京烤鸭店'), ('南京板鸭'), ('重庆火锅'),
  ('重庆小面'), ('中国银行'), ('北京站'), ('北京中华书局'), ('北京足球'), ('北京 烤鸭'), ('kfc北京店');

-- The table is small, so the planner is told to keep off a sequential
-- scan; the query bjky asks for BJK and JKY, and pinyin_match rechecks the
-- rows the index finds. 北京 烤鸭 is found too, as the key passes over the
-- space.
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT name FROM shops
 WHERE pinyin_search_key(name) LIKE '%BJK%' AND pinyin_search_key(name) LIKE '%JKY%' AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE pinyin_search_key(name) LIKE '%BJK%' AND pinyin_search_key(name) LIKE '%JKY%' AND pinyin_match(name, 'bjky')
 ORDER BY id;
SELECT name FROM shops
 WHERE pinyin_search_key(name) LIKE '%KFC%' AND pinyin_search_key(name) LIKE '%FCB%'
   AND pinyin_search_key(name) LIKE '%CBJ%' AND pinyin_search_key(name) LIKE '%BJD%' AND pinyin_match(name, 'kfcbjd');
-- The last hanzi may take the first letters of its syllable (zh of 站),
-- so bjzh looks for BJZ; of what the index finds, the recheck keeps the
-- matches.
SELECT name, pinyin_search_key(name) AS key, pinyin_match(name, 'bjzh') AS matches
  FROM shops WHERE pinyin_search_key(name) LIKE '%BJZ%' ORDER BY id;
RESET enable_seqscan;

-- On 5,000 of the names parallel.sql makes (two to five hanzi of all the
-- CJK block, every fifth with its number), each query of initials finds
-- through the index exactly the names pinyin_match alone finds:
-- candidates are what the index gives, found what the recheck keeps. The
-- letters are the query's in upper case less a last hanzi's second letter
-- (bxzh looks for BXZ), each trigram asked for once (ssss for SSS); y15
-- runs across the space before a number. ids() runs each search as a
-- statement of its own, planned with its patterns as an application's is.
CREATE TABLE names (id bigint PRIMARY KEY, name text NOT NULL);
INSERT INTO names (id, name)
  SELECT i, substr(chr((19968 + i * 7 % 20902)::int) || chr((19968 + i * 7919 % 20902)::int)
                   || chr((19968 + i * 104729 % 20902)::int) || chr((19968 + i * 1299709 % 20902)::int)
                   || chr((19968 + i * 15485863 % 20902)::int), 1, (2 + i % 4)::int)
            || CASE WHEN i % 5 = 0 THEN ' ' || i ELSE '' END
    FROM generate_series(1::bigint, 5000) AS i;
CREATE INDEX names_key ON names USING gin (pinyin_search_key(name) gin_trgm_ops);
ANALYZE names;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT id FROM names
 WHERE pinyin_search_key(name) LIKE '%DYZ%' AND pinyin_search_key(name) LIKE '%YZY%' AND pinyin_match(name, 'dyzy');
CREATE FUNCTION pg_temp.ids(condition text) RETURNS bigint[] LANGUAGE plpgsql AS $$
DECLARE
  found bigint[];
BEGIN
  EXECUTE 'SELECT coalesce(array_agg(id ORDER BY id), ''{}'') FROM names WHERE ' || condition INTO found;
  RETURN found;
END $$;
SELECT query, cardinality(pg_temp.ids(likes)) AS candidates,
       cardinality(pg_temp.ids(likes || format(' AND pinyin_match(name, %L)', query))) AS found,
       pg_temp.ids(likes || format(' AND pinyin_match(name, %L)', query))
         = pg_temp.ids(format('pinyin_match(name, %L)', query)) AS same
  FROM (SELECT n, query, (SELECT string_agg(format('pinyin_search_key(name) LIKE %L', '%' || trigram || '%'), ' AND ' ORDER BY at)
                            FROM (SELECT substr(letters, i, 3) AS trigram, min(i) AS at
                                    FROM generate_series(1, length(letters) - 2) AS i GROUP BY 1) AS t) AS likes
          FROM (VALUES (1, 'jxs', 'JXS'), (2, 'xyz', 'XYZ'), (3, 'jjy', 'JJY'), (4, 'bxzh', 'BXZ'),
                       (5, 'y15', 'Y15'), (6, 'dyzy', 'DYZY'), (7, 'ssss', 'SSSS')) AS q (n, query, letters)) AS searches
  ORDER BY n;
RESET enable_seqscan;
