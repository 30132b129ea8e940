-- Databases in other encodings: EUC_CN and LATIN1 text is taken through
-- PostgreSQL's conversion and gives the codes, matches and keys the UTF8
-- database gives; SQL_ASCII text is taken only while it is ASCII.
SELECT pinyin_initials('中国银行') AS hanzi,
       pinyin_code('你好，世界。', 7) AS kept,
       pinyin_code('中、国（北京）', 4) AS punctuation,
       pinyin_code('长城干红', 1) AS full,
       pinyin_code('中国银行', 1, 7) AS cut,
       pinyin_initials('Café Ü 123') AS latin,
       pinyin_code('Café Ü 123', 7) AS latin_code,
       pinyin_match('Café Ü 123', 'cafe') AS latin_cafe, pinyin_match('Café Ü 123', 'caf') AS latin_caf,
       pinyin_search_key('重庆火锅') AS key, pinyin_search_key('Café Ü 123') AS latin_key \gset utf8_
\echo :utf8_hanzi :utf8_kept :utf8_punctuation :utf8_full :utf8_cut :utf8_latin :utf8_latin_code :utf8_latin_cafe :utf8_latin_caf
\echo :utf8_key / :utf8_latin_key

CREATE DATABASE qorvane_euc_cn ENCODING 'EUC_CN' LOCALE 'C' TEMPLATE template0;
CREATE DATABASE qorvane_latin1 ENCODING 'LATIN1' LOCALE 'C' TEMPLATE template0;
CREATE DATABASE qorvane_sql_ascii ENCODING 'SQL_ASCII' LOCALE 'C' TEMPLATE template0;

\c qorvane_euc_cn
\encoding UTF8
CREATE EXTENSION qorvane_pinyin;
SELECT pinyin_initials('中国银行') = :'utf8_hanzi' AS hanzi,
       pinyin_code('你好，世界。', 7) = :'utf8_kept' AS kept,
       pinyin_code('中、国（北京）', 4) = :'utf8_punctuation' AS punctuation,
       pinyin_code('长城干红', 1) = :'utf8_full' AS full,
       pinyin_code('中国银行', 1, 7) = :'utf8_cut' AS cut,
       pinyin_initials('') = '' AS empty, pinyin_code('', 1) = '' AS empty_code,
       pinyin_search_key('重庆火锅') = :'utf8_key' AS key, pinyin_search_key('') = '' AS empty_key;
CREATE TABLE goods (name text, code text GENERATED ALWAYS AS (pinyin_initials(name)) STORED);
INSERT INTO goods VALUES ('中国银行'), ('招商银行');
SELECT name, code, convert_to(name, 'EUC_CN') AS stored FROM goods ORDER BY name;
SELECT name, pinyin_match(name, 'zgyh') AS zgyh, pinyin_match(name, 'zhaoshang') AS zhaoshang
  FROM goods ORDER BY name;
-- GBK bytes as bytea, whatever the database's encoding.
SELECT pinyin_initials('\xd6d0b9fad2f8d0d0'::bytea) AS gbk;

\c qorvane_latin1
\encoding UTF8
CREATE EXTENSION qorvane_pinyin;
SELECT pinyin_initials('Café Ü 123') = :'utf8_latin' AS latin,
       pinyin_code('Café Ü 123', 7) = :'utf8_latin_code' AS latin_code,
       pinyin_initials('Café Ü 123') AS code,
       pinyin_initials('') = '' AS empty;
SELECT pinyin_initials('\xd6d0b9fa'::bytea) AS gbk;
SELECT pinyin_match('Café Ü 123', 'cafe') = :'utf8_latin_cafe' AS latin_cafe,
       pinyin_match('Café Ü 123', 'caf') = :'utf8_latin_caf' AS latin_caf,
       pinyin_search_key('Café Ü 123') = :'utf8_latin_key' AS latin_key;

\c qorvane_sql_ascii
CREATE EXTENSION qorvane_pinyin;
SELECT pinyin_initials('abc 123') AS ascii, pinyin_code('abc 123', 1) AS ascii_code;
SELECT pinyin_initials('中国');
SELECT pinyin_code('abc 中国', 1);
SELECT pinyin_match('abc 123', 'c12') AS ascii_match;
SELECT pinyin_match('abc 中国', 'zg');
SELECT pinyin_search_key('abc 123') AS ascii_key;
SELECT pinyin_search_key('abc 中国');
SELECT pinyin_initials('\xd6d0b9fa'::bytea) AS gbk;

\c regression
DROP DATABASE qorvane_euc_cn;
DROP DATABASE qorvane_latin1;
DROP DATABASE qorvane_sql_ascii;
