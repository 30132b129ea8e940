-- A utf8mb4 table and a gbk table of the same names give the same codes:
-- utf8mb4 text as it is, any other character set through CONVERT(... USING
-- utf8mb4), which the server converts exactly.
CREATE TABLE utf8_goods (id INT PRIMARY KEY, name VARCHAR(100), code VARCHAR(100),
                         INDEX (code)) CHARACTER SET utf8mb4;
CREATE TABLE gbk_goods (id INT PRIMARY KEY, name VARCHAR(100), code VARCHAR(100),
                        INDEX (code)) CHARACTER SET gbk;
CREATE TRIGGER utf8_goods_code BEFORE INSERT ON utf8_goods
  FOR EACH ROW SET NEW.code = pinyin_code(NEW.name, 7);
CREATE TRIGGER gbk_goods_code BEFORE INSERT ON gbk_goods
  FOR EACH ROW SET NEW.code = pinyin_code(CONVERT(NEW.name USING utf8mb4), 7);
INSERT INTO utf8_goods (id, name) VALUES (1, '中国银行'), (2, '你好，世界。'), (3, '中、国（北京）'),
  (4, '长城干红 2024'), (5, 'Θ⑩ＡＢ'), (6, '鑫淼焱垚'), (7, '');
INSERT INTO gbk_goods (id, name) SELECT id, name FROM utf8_goods;
SELECT u.name, HEX(g.name) AS gbk_bytes, u.code, g.code = u.code AS same,
       pinyin_initials(CONVERT(g.name USING utf8mb4)) = pinyin_initials(u.name) AS same_initials,
       pinyin_match(CONVERT(g.name USING utf8mb4), 'zg') AS zg
  FROM utf8_goods u JOIN gbk_goods g USING (id) ORDER BY id;

-- A gbk string as it is is refused, as it is no UTF-8; so is a literal of
-- a gbk connection, which the introducer _gbk stands for here.
SELECT pinyin_initials(name) FROM gbk_goods WHERE id = 1;
SELECT pinyin_initials(_gbk x'D6D0B9FA');
SELECT pinyin_initials(CONVERT(_gbk x'D6D0B9FA' USING utf8mb4)) AS converted;
-- Some GBK is UTF-8 too, of other characters: 一 is D2 BB, Cyrillic һ in
-- UTF-8, which the initials code gives as ?. Hence CONVERT for every
-- string of another character set.
SELECT pinyin_initials(_gbk x'D2BBD2BB') AS unconverted,
       pinyin_initials(CONVERT(_gbk x'D2BBD2BB' USING utf8mb4)) AS converted;
-- A trigger that passes gbk as it is fails its INSERT, which leaves the
-- table as it was.
CREATE TABLE unconverted (name VARCHAR(100), code VARCHAR(100)) CHARACTER SET gbk;
CREATE TRIGGER unconverted_code BEFORE INSERT ON unconverted
  FOR EACH ROW SET NEW.code = pinyin_initials(NEW.name);
INSERT INTO unconverted (name) VALUES ('iPhone'), ('中国');
SELECT COUNT(*) AS kept FROM unconverted;

-- Other character sets the same way: latin1, big5, and GBK bytes in a
-- binary string, read as gbk first.
SELECT pinyin_code(CONVERT(CONVERT('Café 123' USING latin1) USING utf8mb4), 7) AS latin1,
       pinyin_code('Café 123', 7) AS utf8,
       pinyin_initials(CONVERT(CONVERT('中國銀行' USING big5) USING utf8mb4)) AS big5,
       pinyin_initials(CONVERT(CAST(x'D6D0B9FA' AS CHAR CHARACTER SET gbk) USING utf8mb4)) AS gbk_bytes;
-- ASCII is the same in all of them, and needs no conversion.
SELECT pinyin_initials(CONVERT('iPhone 15' USING latin1)) AS ascii;
