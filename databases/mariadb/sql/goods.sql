-- A table of goods whose code triggers keep, with an index that the
-- prefix search uses. MariaDB 10.11 takes a loadable function in a
-- VIRTUAL column without an index only, not in a PERSISTENT column nor in
-- an indexed one, since it cannot know that the function gives the same
-- code for the same name; MySQL 8 takes it in no generated column.
CREATE TABLE refused (name VARCHAR(100), code VARCHAR(100) AS (pinyin_initials(name)) PERSISTENT);
CREATE TABLE refused (name VARCHAR(100), code VARCHAR(100) AS (pinyin_initials(name)) VIRTUAL,
                      INDEX (code));

CREATE TABLE goods (
  id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(100) NOT NULL,
  code VARCHAR(100) NOT NULL DEFAULT '',
  syllables VARCHAR(400) AS (pinyin_code(name, 1)) VIRTUAL,
  INDEX goods_code (code)
);
CREATE TRIGGER goods_code_insert BEFORE INSERT ON goods
  FOR EACH ROW SET NEW.code = pinyin_initials(NEW.name);
CREATE TRIGGER goods_code_update BEFORE UPDATE ON goods
  FOR EACH ROW SET NEW.code = pinyin_initials(NEW.name);
INSERT INTO goods (name) VALUES ('中国银行'), ('招商银行'), ('中国石油'), ('中华牙膏'),
  ('长城干红'), ('重庆火锅'), ('iPhone 15'), ('北京烤鸭'), ('上海银行'), ('农业银行');
ANALYZE TABLE goods;

-- The prefix search uses the index, and the column's collation ignores
-- case, so zg finds ZG.
EXPLAIN SELECT name FROM goods WHERE code LIKE 'zg%';
SELECT name, code FROM goods WHERE code LIKE 'zg%' ORDER BY code;

-- An update of a name recomputes its code, and a code given by hand is
-- replaced by the name's.
UPDATE goods SET name = '中信银行' WHERE name = '招商银行';
INSERT INTO goods (name, code) VALUES ('中国', 'XX');
SELECT id, name, code, syllables FROM goods ORDER BY id;

-- The search by pinyin, over the names.
SELECT name FROM goods WHERE pinyin_match(name, 'zgyh') ORDER BY id;
SELECT name FROM goods WHERE pinyin_match(name, 'yinhang') ORDER BY id;
