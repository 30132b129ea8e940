-- A table of goods whose code is a generated column with an index.
CREATE TABLE goods (
  id serial PRIMARY KEY,
  name text NOT NULL CHECK (pinyin_initials(name) <> ''),
  code text GENERATED ALWAYS AS (pinyin_initials(name)) STORED
);
-- text_pattern_ops serves LIKE 'ZG%' in any collation.
CREATE INDEX goods_code ON goods (code text_pattern_ops);
CREATE INDEX goods_syllables ON goods (pinyin_code(name, 1));
INSERT INTO goods (name) VALUES ('中国银行'), ('招商银行'), ('中国石油'),
  ('中华牙膏'), ('长城干红'), ('重庆火锅'), ('iPhone 15');

-- The prefix search uses the index (the table is small, so the planner is
-- told to keep off a sequential scan).
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT name FROM goods WHERE code LIKE 'ZG%';
SELECT name, code FROM goods WHERE code LIKE 'ZG%' ORDER BY code;
-- The expression index serves a search by whole syllables.
EXPLAIN (COSTS OFF) SELECT name FROM goods WHERE pinyin_code(name, 1) = 'ZHONGGUOYINHANG';
SELECT name FROM goods WHERE pinyin_code(name, 1) = 'ZHONGGUOYINHANG';
RESET enable_seqscan;

-- An update of a name updates its code.
UPDATE goods SET name = '中信银行' WHERE name = '招商银行';
SELECT id, name, code FROM goods ORDER BY id;

-- A code cannot be written, and a name without a code breaks the CHECK.
INSERT INTO goods (name, code) VALUES ('中国', 'XX');
INSERT INTO goods (name) VALUES ('、');
SELECT count(*) AS goods FROM goods;
