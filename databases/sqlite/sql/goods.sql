-- A table of goods whose code is a generated column with an index.
.load ./libqorvane_sqlite
.headers on
.mode list
.echo on

-- Innocuous functions serve a schema that is not trusted.
PRAGMA trusted_schema = OFF;
CREATE TABLE goods (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL CHECK (pinyin_initials(name) <> ''),
  code TEXT COLLATE NOCASE GENERATED ALWAYS AS (pinyin_initials(name)) STORED
);
CREATE INDEX goods_code ON goods (code);
CREATE INDEX goods_syllables ON goods (pinyin_code(name, 1));
INSERT INTO goods (name) VALUES ('中国银行'), ('招商银行'), ('中国石油'),
  ('中华牙膏'), ('长城干红'), ('重庆火锅'), ('iPhone 15');

-- The prefix search uses the index: LIKE is case-insensitive, so the
-- column's NOCASE index serves it, and 'zg' finds ZG.
EXPLAIN QUERY PLAN SELECT name FROM goods WHERE code LIKE 'zg%';
SELECT name, code FROM goods WHERE code LIKE 'zg%' ORDER BY code, name;
-- A range query uses it too.
EXPLAIN QUERY PLAN SELECT name FROM goods WHERE code >= 'ZH' AND code < 'ZI';
SELECT name, code FROM goods WHERE code >= 'ZH' AND code < 'ZI' ORDER BY name;
-- The expression index serves a search by whole syllables.
EXPLAIN QUERY PLAN SELECT name FROM goods WHERE pinyin_code(name, 1) = 'ZHONGGUOYINHANG';
SELECT name FROM goods WHERE pinyin_code(name, 1) = 'ZHONGGUOYINHANG';

-- An update of a name updates its code.
UPDATE goods SET name = '中信银行' WHERE name = '招商银行';
SELECT id, name, code FROM goods ORDER BY id;

-- A name without a code breaks the CHECK constraint and is refused.
INSERT INTO goods (name) VALUES ('、');
SELECT count(*) AS goods FROM goods;
