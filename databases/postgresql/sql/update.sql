-- A database made with version 1.0 updated to 1.1: its table and codes
-- stay, pinyin_match and pinyin_search_key come, and the functions end up
-- as a fresh CREATE EXTENSION (the one pg_regress made here) makes them.
SELECT extversion FROM pg_extension WHERE extname = 'qorvane_pinyin';
SELECT source, target, path FROM pg_extension_update_paths('qorvane_pinyin') ORDER BY 1, 2;

-- Each function of the extension with its arguments, result, properties,
-- entry point and comment.
\set functions 'SELECT string_agg(format(''%s(%s) %s %s %s %s %s %s'', p.proname, pg_get_function_arguments(p.oid), pg_get_function_result(p.oid), p.provolatile, p.proisstrict, p.proparallel, p.prosrc, obj_description(p.oid, ''pg_proc'')), E''\n'' ORDER BY p.proname, pg_get_function_arguments(p.oid)) AS functions FROM pg_proc AS p JOIN pg_depend AS d ON d.classid = ''pg_proc''::regclass AND d.objid = p.oid AND d.deptype = ''e'' JOIN pg_extension AS e ON e.oid = d.refobjid AND e.extname = ''qorvane_pinyin'''
:functions \gset fresh_

CREATE DATABASE qorvane_update TEMPLATE template0;
\c qorvane_update
CREATE EXTENSION qorvane_pinyin VERSION '1.0';
SELECT extversion FROM pg_extension WHERE extname = 'qorvane_pinyin';
CREATE TABLE goods (name text, code text GENERATED ALWAYS AS (pinyin_initials(name)) STORED);
INSERT INTO goods (name) VALUES ('中国银行'), ('重庆火锅');
SELECT pinyin_match('中国银行', 'zgyh');

ALTER EXTENSION qorvane_pinyin UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'qorvane_pinyin';
SELECT name, code, pinyin_match(name, 'cqhg') AS cqhg, pinyin_search_key(name) AS key FROM goods ORDER BY name;
:functions \gset updated_
SELECT :'updated_functions' = :'fresh_functions' AS same_as_fresh;

\c regression
DROP DATABASE qorvane_update;
