-- Search by pinyin: pinyin_match on a table of cases and the errors it
-- gives, then the indexed search over every reading's initials.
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
               ('empty query', '北京烤鸭', ''), ('empty text', '', 'b'));
SELECT pinyin_match('中国银行', 'zgyh') AS zgyh, typeof(pinyin_match('中国银行', 'zgyh')) AS type,
       pinyin_match(NULL, 'zg') IS NULL AS null_text, pinyin_match('中国', NULL) IS NULL AS null_query;
-- A BLOB is GBK (中国银行 is D6D0 B9FA D2F8 D0D0); a number is its text.
SELECT pinyin_match(X'D6D0B9FAD2F8D0D0', 'zgyh') AS gbk, pinyin_match(X'D6D0B9FAD2F8D0D0', 'zgyy') AS gbk_no,
       pinyin_match(2024, '02') AS number;

-- Errors: a query holds ASCII letters, digits, spaces and apostrophes only,
-- at most 255 letters and digits; the error names the byte.
SELECT pinyin_match('中国', 'zg-y');
SELECT pinyin_match('中国', '中国');
SELECT pinyin_match('中国', replace(hex(zeroblob(128)), '0', 'z'));
SELECT pinyin_match('中国');

-- The indexed search: an FTS5 table with the trigram tokenizer over the
-- initials of every reading, its content the table's own virtual column,
-- kept in step by triggers (which SQLite lets write a virtual table only
-- while trusted_schema is on, its default).
CREATE TABLE shops (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  initials TEXT GENERATED ALWAYS AS (pinyin_initials(name, 'all')) VIRTUAL
);
CREATE VIRTUAL TABLE shops_initials USING fts5(
  initials, content = 'shops', content_rowid = 'id', tokenize = 'trigram');
CREATE TRIGGER shops_insert AFTER INSERT ON shops BEGIN
  INSERT INTO shops_initials (rowid, initials) VALUES (new.id, new.initials);
END;
CREATE TRIGGER shops_delete AFTER DELETE ON shops BEGIN
  INSERT INTO shops_initials (shops_initials, rowid, initials) VALUES ('delete', old.id, old.initials);
END;
CREATE TRIGGER shops_update AFTER UPDATE OF name ON shops BEGIN
  INSERT INTO shops_initials (shops_initials, rowid, initials) VALUES ('delete', old.id, old.initials);
  INSERT INTO shops_initials (rowid, initials) VALUES (new.id, new.initials);
END;
INSERT INTO shops (name) VALUES ('北京烤鸭'), ('北京烤鸭店'), ('南京板鸭'), ('重庆火锅'),
  ('重庆小面'), ('中国银行'), ('北京站'), ('北京中华书局'), ('北京足球'), ('北京Θ');

-- The query bjky becomes LIKE '%BJKY%' on the FTS5 table, and pinyin_match
-- rechecks the rows it finds.
EXPLAIN QUERY PLAN SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_initials WHERE initials LIKE '%BJKY%') AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_initials WHERE initials LIKE '%BJKY%') AND pinyin_match(name, 'bjky');
SELECT name FROM shops
 WHERE id IN (SELECT rowid FROM shops_initials WHERE initials LIKE '%ZQHG%') AND pinyin_match(name, 'zqhg');
-- The last hanzi may take the first letters of its syllable (zh of 站),
-- so bjzh looks for BJZ; of what the index finds, the recheck keeps the
-- matches. 北京Θ is found for bjth, as Θ is coded TH, but a symbol takes
-- nothing in a search.
SELECT name, initials, pinyin_match(name, 'bjzh') AS matches FROM shops
 WHERE id IN (SELECT rowid FROM shops_initials WHERE initials LIKE '%BJZ%');
SELECT name, initials, pinyin_match(name, 'bjth') AS matches FROM shops
 WHERE id IN (SELECT rowid FROM shops_initials WHERE initials LIKE '%BJTH%');

-- The triggers keep the index in step: after an update and a delete, what
-- the index alone finds (MATCH reads no content) is what a scan finds.
UPDATE shops SET name = '北京烤鸭总店' WHERE name = '南京板鸭';
DELETE FROM shops WHERE name = '北京烤鸭店';
SELECT pattern, (SELECT group_concat(rowid) FROM (SELECT rowid FROM shops_initials WHERE shops_initials MATCH '"' || pattern || '"' ORDER BY rowid)) AS indexed,
       (SELECT group_concat(id) FROM (SELECT id FROM shops WHERE initials LIKE '%' || pattern || '%' ORDER BY id)) AS scanned
  FROM (SELECT column1 AS pattern FROM (VALUES ('BJKY'), ('NJBY'), ('KYZD'), ('CQXM')));
