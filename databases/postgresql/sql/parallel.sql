-- A million names of two to five hanzi from all of the CJK block, some with
-- a number after them, in a table with a generated code column and its
-- index; then a query that codes every name in parallel workers.
CREATE TABLE many_goods (
  id bigint PRIMARY KEY,
  name text NOT NULL,
  code text GENERATED ALWAYS AS (pinyin_initials(name)) STORED
);
CREATE INDEX many_goods_code ON many_goods (code text_pattern_ops);
INSERT INTO many_goods (id, name)
  SELECT i, substr(chr((19968 + i * 7 % 20902)::int) || chr((19968 + i * 7919 % 20902)::int)
                   || chr((19968 + i * 104729 % 20902)::int) || chr((19968 + i * 1299709 % 20902)::int)
                   || chr((19968 + i * 15485863 % 20902)::int), 1, (2 + i % 4)::int)
            || CASE WHEN i % 5 = 0 THEN ' ' || i ELSE '' END
    FROM generate_series(1::bigint, 1000000) AS i;
VACUUM ANALYZE many_goods;
SELECT count(*) AS names, count(DISTINCT code) AS codes FROM many_goods;

SET max_parallel_workers_per_gather = 2;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
EXPLAIN (COSTS OFF)
  SELECT count(*), sum(length(pinyin_code(name, 1))) FROM many_goods
   WHERE pinyin_initials(name) LIKE 'Z%';
SELECT count(*), sum(length(pinyin_code(name, 1))) FROM many_goods
 WHERE pinyin_initials(name) LIKE 'Z%' \gset parallel_
SET max_parallel_workers_per_gather = 0;
SELECT count(*) = :parallel_count AS same_count,
       sum(length(pinyin_code(name, 1))) = :parallel_sum AS same_sum
  FROM many_goods WHERE pinyin_initials(name) LIKE 'Z%';
RESET max_parallel_workers_per_gather;

-- The generated codes are the codes of the names.
SELECT count(*) AS stale FROM many_goods WHERE code <> pinyin_initials(name);
