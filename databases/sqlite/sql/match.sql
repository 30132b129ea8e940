-- Search by pinyin: pinyin_match on a table of cases and the errors it
-- gives, then the search key and the indexed search over it.
.load ./libqorvane_sqlite
.headers on
.mode list
.echo on

-- The query is a column here, so each row brings its own query and none
-- may answer with the query parsed for the row before.
SELECT column1 AS what, column2 AS text, column3 AS query, pinyin_match(column2, column3) AS matches
  FROM (VALUES ('initials', '中国银行', 'zgyh'), ('whole syllables', '北京烤鸭', 'beijingkaoya'),
               ('mixed', '北京烤鸭', 'beijingky'), ('a run inside', '北京烤鸭', 'jky'),
               ('typed prefix', '中国', 'zhongg'), ('upper case', '中国', 'ZhongGuo'),
               ('重 read chong', '重庆火锅', 'cqhg'), ('重 read zhong', '重庆火锅', 'zqhg'),
               ('行 read xing', '中国银行', 'zgyx'), ('polyphone typed', '重庆', 'chongq'),
               ('space and apostrophe', '北京 烤鸭', 'bei''jing ky'), ('ASCII', 'iPhone 15 Pro', 'IPHONE15p'),
               ('the same query, another text', '北京烤鸭', 'zgyh'), ('order', '北京烤鸭', 'bjyk'),
               ('longer than the text', '北京烤鸭', 'bjkyd'), ('a symbol takes nothing', '北京Θ', 'bjth'),
               ('empty query', '北京烤鸭', ''), ('empty text', '', 'b'), ('a hanzi takes itself', '中国银行', '中g银h'));
SELECT pinyin_match('中国银行', 'zgyh') AS zgyh, typeof(pinyin_match('中国银行', 'zgyh')) AS type,
       pinyin_match(NULL, 'zg') IS NULL AS null_text, pinyin_match('中国', NULL) IS NULL AS null_query;
-- A BLOB is GBK (中国银行 is D6D0 B9FA D2F8 D0D0); a number is its text.
SELECT pinyin_match(X'D6D0B9FAD2F8D0D0', 'zgyh') AS gbk, pinyin_match(X'D6D0B9FAD2F8D0D0', 'zgyy') AS gbk_no,
       pinyin_match(2024, '02') AS number;

-- Errors: a query holds hanzi, ASCII letters, digits, spaces and apostrophes
-- only, at most 255 of them but spaces and apostrophes; the error names the byte.
SELECT pinyin_match('中国', 'zg-y');
SELECT pinyin_match('中国', '中，');
SELECT pinyin_match('中国', replace(hex(zeroblob(128)), '0', 'z'));
SELECT pinyin_match('中国');

-- The search key: every three initials that three consecutive characters
-- may take, upper case, each once, in byte order. Characters that take
-- nothing are passed over, one that breaks a run (😀, outside GBK) starts
-- afresh, and fewer than three give no key. A BLOB is GBK and gives the
-- same key, as TEXT; an invalid UTF-8 byte breaks a run, no error (重庆,
-- 0xFF, 人火锅).
SELECT column1 AS text, pinyin_search_key(column1) AS key
  FROM (VALUES ('重庆人'), ('重庆火锅'), ('中国银行'), ('北京'), ('北京 烤鸭'), ('北京😀烤鸭'),
               ('kfc北京店'), ('iPhone 15'), (''));
SELECT pinyin_search_key(NULL) IS NULL AS null_text, pinyin_search_key(X'D6D0B9FAD2F8D0D0') AS gbk,
       typeof(pinyin_search_key(X'D6D0B9FAD2F8D0D0')) AS gbk_type, pinyin_search_key(2024) AS number,
       pinyin_search_key(CAST(X'E9878DE5BA86FFE4BABAE781ABE99485' AS TEXT)) AS invalid_utf8;
SELECT pinyin_search_key();

-- The indexed search: an FTS5 table with the trigram tokenizer over the
-- key, its content the table's own virtual column, kept in step by
-- triggers (which SQLite lets write a virtual table only while
-- trusted_schema is on, its default). Each trigram of the key is a whole
-- token, so the index needs no positions (detail = 'none').
CREATE TABLE shops (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  search_key TEXT GENERATED ALWAYS AS (pinyin_search_key(name)) VIRTUAL
);
CREATE VIRTUAL TABLE shops_key USING fts5(
  search_key, content = 'shops', content_rowid = 'id', tokenize = 'trigram', detail = 'none');
CREATE TRIGGER shops_insert AFTER INSERT ON shops BEGIN
  INSERT INTO shops_key (rowid, search_key) VALUES (new.id, new.search_key);
END;
CREATE TRIGGER shops_delete AFTER DELETE ON shops BEGIN
  INSERT INTO shops_key (shops_key, rowid, search_key) VALUES ('delete', old.id, old.search_key);
END;
CREATE TRIGGER shops_update AFTER UPDATE OF name ON shops BEGIN
  INSERT INTO shops_key (shops_key, rowid, search_key) VALUES ('delete', old.id, old.search_key);
  INSERT INTO shops_key (rowid, search_key) VALUES (new.id, new.search_key);
END;
INSERT INTO shops (name) VALUES ('北京烤鸭'), ('北京烤鸭店'), ('南京板鸭'), ('重庆火锅'),
  ('重庆小面'), ('中国银行'), ('北京站'), ('北京中华书局'), ('北京足球'), ('北京 烤鸭'), ('kfc北京店');

-- The query bjky becomes a MATCH of each three consecutive letters, BJK
-- and JKY, which reads the index alone, and pinyin_match rechecks the
-- rows it finds. 北京 烤鸭 is found too, as the key passes over the space.
EXPLAIN QUERY PLAN SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_key WHERE shops_key MATCH '"BJK" AND "JKY"') AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_key WHERE shops_key MATCH '"BJK" AND "JKY"') AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_key WHERE shops_key MATCH '"CQH" AND "QHG"') AND pinyin_match(name, 'cqhg');
SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_key WHERE shops_key MATCH '"KFC" AND "FCB" AND "CBJ" AND "BJD"')
   AND pinyin_match(name, 'kfcbjd');
-- The last hanzi may take the first letters of its syllable (zh of 站),
-- so bjzh looks for BJZ; of what the index finds, the recheck keeps the
-- matches.
SELECT name, search_key, pinyin_match(name, 'bjzh') AS matches FROM shops
 WHERE id IN (SELECT rowid FROM shops_key WHERE shops_key MATCH '"BJZ"');

-- The triggers keep the index in step: after an update and a delete, what
-- the index alone finds is what a scan of the key finds.
UPDATE shops SET name = '北京烤鸭总店' WHERE name = '南京板鸭';
DELETE FROM shops WHERE name = '北京烤鸭店';
SELECT trigram, (SELECT group_concat(rowid) FROM (SELECT rowid FROM shops_key WHERE shops_key MATCH '"' || trigram || '"' ORDER BY rowid)) AS indexed,
       (SELECT group_concat(id) FROM (SELECT id FROM shops WHERE search_key LIKE '%' || trigram || '%' ORDER BY id)) AS scanned
  FROM (SELECT column1 AS trigram FROM (VALUES ('BJK'), ('NJB'), ('KYZ'), ('YZD'), ('QXM')));

-- On 5,000 of the names the million-row test makes (two to five hanzi of
-- all the CJK block, every fifth with its number), each query of initials
-- finds through the index exactly the names pinyin_match alone finds:
-- candidates are what the index gives, found what the recheck keeps. The
-- query's letters drop a last hanzi's second letter (bxzh looks for BXZ),
-- and each trigram is asked for once (ssss for SSS); y15 runs across the
-- space before a number.
CREATE TABLE names (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  search_key TEXT GENERATED ALWAYS AS (pinyin_search_key(name)) VIRTUAL
);
CREATE VIRTUAL TABLE names_key USING fts5(
  search_key, content = 'names', content_rowid = 'id', tokenize = 'trigram', detail = 'none');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO names (id, name)
  SELECT i, substr(char(19968 + i * 7 % 20902, 19968 + i * 7919 % 20902,
                        19968 + i * 104729 % 20902, 19968 + i * 1299709 % 20902,
                        19968 + i * 15485863 % 20902), 1, 2 + i % 4)
            || CASE WHEN i % 5 = 0 THEN ' ' || i ELSE '' END
    FROM n;
INSERT INTO names_key (names_key) VALUES ('rebuild');
SELECT query,
       (SELECT count(*) FROM names_key WHERE names_key MATCH q.match) AS candidates,
       (SELECT count(*) FROM names WHERE id IN (SELECT rowid FROM names_key WHERE names_key MATCH q.match)
          AND pinyin_match(name, query)) AS found,
       (SELECT group_concat(id) FROM (SELECT id FROM names WHERE id IN (SELECT rowid FROM names_key WHERE names_key MATCH q.match)
          AND pinyin_match(name, query) ORDER BY id))
         IS (SELECT group_concat(id) FROM (SELECT id FROM names WHERE pinyin_match(name, query) ORDER BY id)) AS same
  FROM (SELECT column1 AS query, column2 AS match
          FROM (VALUES ('jxs', '"JXS"'), ('xyz', '"XYZ"'), ('jjy', '"JJY"'), ('bxzh', '"BXZ"'),
                       ('y15', '"Y15"'), ('dyzy', '"DYZ" AND "YZY"'), ('ssss', '"SSS"'))) AS q;
