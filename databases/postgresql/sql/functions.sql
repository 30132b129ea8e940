-- The functions on every kind of value, and the errors they give.
SELECT proname, pg_get_function_arguments(oid) AS arguments,
       pg_get_function_result(oid) AS result,
       provolatile, proisstrict, proparallel
  FROM pg_proc WHERE proname LIKE 'pinyin%' ORDER BY 1, 2;

-- text gives text; NULL in any argument gives NULL.
SELECT value, pinyin_initials(value) AS initials
  FROM (VALUES (1, '中国'), (2, '中国abc 123'), (3, '招商银行'), (4, ''),
               (5, 'Θ⑩ＡＢ'), (6, NULL)) AS cases (n, value)
  ORDER BY n;
SELECT pinyin_code('中国', 1) AS full, pinyin_code('中国', 1, 5) AS cut,
       pinyin_code('你好，世界。', 7) AS kept, pinyin_code('中★国', 2) AS marked,
       pinyin_code('中😀国', 6) AS emoji, pinyin_code('中国', -1) AS negative,
       pinyin_code('中国', 1, 0) AS zero_len, pinyin_code('中国', max_len => 2, options => 1) AS named;
SELECT pinyin_code(NULL, 1) IS NULL AS null_text,
       pinyin_code('中国', NULL) IS NULL AS null_options,
       pinyin_code('中国', 1, NULL) IS NULL AS null_max_len;

-- bytea is GBK (中国 is D6D0 B9FA) and gives bytea.
SELECT pinyin_initials('\xd6d0b9fa'::bytea) AS initials,
       pinyin_code('\xd6d0b9fa'::bytea, 1) AS full,
       pinyin_initials(''::bytea) AS empty, pinyin_initials('\xd6'::bytea) AS half,
       pinyin_initials(convert_to('招商银行', 'GBK')) AS converted;

-- A code longer than the functions' stack buffer: 600 hanzi.
SELECT pinyin_initials(repeat('中', 600)) = repeat('Z', 600) AS long_initials,
       pinyin_code(repeat('中', 600), 1) = repeat('ZHONG', 600) AS long_code,
       pinyin_code(repeat('中', 600)::text, 1, 1000) = repeat('ZHONG', 200) AS long_cut;

-- The reading modes: the legacy code unless named, then phrases, names and
-- every reading, on GBK bytes too.
SELECT pinyin_initials('重庆银行') AS legacy, pinyin_initials('重庆银行', 'phrases') AS phrases,
       pinyin_initials('单雄信', 'names') AS name, pinyin_initials('重庆', 'all') AS every,
       pinyin_code('单雄信', 1, 255, 'names') AS full,
       pinyin_initials('\xd6d8c7ec'::bytea, 'phrases') AS gbk;

-- Errors: options and max_len are integers, readings a mode's name, and the
-- argument count right.
SELECT pinyin_code('中国', 1.5);
SELECT pinyin_code('中国', 'full');
SELECT pinyin_code('中国', 4294967296);
SELECT pinyin_initials('中', '国');
SELECT pinyin_code('中国');
-- Codes past the 32 MiB a backend keeps are whole: 8,000,000 × 中 in whole
-- syllables is 40,000,000 bytes; after a 36 MB text the empty text gets its
-- own empty code.
SELECT length(pinyin_code(repeat('中', 8000000), 1)) AS whole;
SELECT length(pinyin_initials(repeat('中', 12000000))) AS initials,
  quote_literal(pinyin_initials('')) AS empty;
-- The core's work memory is palloc's, in a context of its own that keeps
-- what a call leaves for the next.
SELECT length(pinyin_initials(repeat('长重行', 20000), 'all')) AS every_reading;
SELECT name, parent, total_bytes > 0 AS holds_memory
  FROM pg_backend_memory_contexts WHERE name = 'qorvane_pinyin';
