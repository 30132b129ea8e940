// The installed package in node, against pinyincode on the same texts: a
// table of texts in every mode and under every option, arrays, a user's
// dictionary and its errors, and the strings that have no UTF-8 form; the
// search by pinyin on a table of texts and queries, and its errors.
//   PINYINCODE=build/cli/pinyincode node --test package.test.js
// run from a folder where the package is installed (JsPackageTest.sh).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const qorvane = require('qorvane');

const texts = [
  '中国', '中国银行', '重庆abc 123', '单雄信', '佛山', '给力', '下面的',
  '长孙无忌', '银行行长', 'Θ⑩，。', '﹏ａｂ１', '', 'a\tb', '龘靐',
  '𠀀 outside GBK', '€ and ™', '乐亭县的蚌埠市',
];
const modes = ['legacy', 'phrases', 'names', 'all'];

// pinyincode's codes of the texts, a line each.
function pinyincode(args) {
  const out = execFileSync(process.env.PINYINCODE,
    ['--encoding', 'utf-8', ...args], { input: texts.join('\n') + '\n' });
  return out.toString('utf8').split('\n').slice(0, texts.length);
}

test('loading is needed first', () => {
  assert.throws(() => qorvane.initials('中国'), /await init\(\)/);
});

test('initials and codes as pinyincode gives them', async () => {
  await qorvane.init();
  for (const readings of modes) {
    assert.deepStrictEqual(texts.map((t) => qorvane.initials(t, { readings })),
      pinyincode(['--readings', readings]), `initials, ${readings}`);
    for (let options = 0; options < 8; ++options)
      assert.deepStrictEqual(
        texts.map((t) => qorvane.code(t, { options, readings })),
        pinyincode(['--readings', readings, '--options', String(options)]),
        `code, ${readings}, options ${options}`);
  }
  assert.deepStrictEqual(texts.map((t) => qorvane.code(t, { options: 1, maxLen: 5 })),
    pinyincode(['--options', '1', '--max-len', '5']), 'maxLen');
});

test('an array gives what each text gives', async () => {
  await qorvane.init();
  for (const readings of modes)
    assert.deepStrictEqual(qorvane.initials(texts, { readings }),
      texts.map((t) => qorvane.initials(t, { readings })));
  assert.deepStrictEqual(qorvane.code(texts, { options: 1 }),
    texts.map((t) => qorvane.code(t, { options: 1 })));
  assert.deepStrictEqual(qorvane.initials([]), []);
});

test('a user dictionary comes first, and a bad one names its line', async () => {
  await qorvane.init();
  const mine = qorvane.parseDictionary('# mine\n银行\tyin xing\n');
  assert.strictEqual(qorvane.initials('中国银行', { readings: 'phrases' }), 'ZGYH');
  assert.strictEqual(
    qorvane.initials('中国银行', { readings: 'phrases', dictionary: mine }), 'ZGYX');
  assert.strictEqual(qorvane.code('中国银行',
    { options: qorvane.FULL_SYLLABLE, readings: 'phrases', dictionary: mine }),
  'ZHONGGUOYINXING');
  // The request refuses a dictionary with the legacy code, for one text,
  // many, or none.
  for (const texts of ['中国', ['北京', '中国'], []])
    assert.throws(() => qorvane.initials(texts, { dictionary: mine }),
      { name: 'RangeError', message: "qorvane: a dictionary needs readings 'phrases', 'names' or 'all'" },
      JSON.stringify(texts));
  mine.dispose();
  assert.throws(() => qorvane.initials('中国', { readings: 'phrases', dictionary: mine }),
    /disposed/);
  assert.throws(() => qorvane.parseDictionary('中国\tzhong guo\n银行\tyin\n'),
    (e) => e instanceof qorvane.DictionaryError && e.line === 2 && /line 2/.test(e.message));
});

test('bad arguments are refused, saying which', async () => {
  await qorvane.init();
  assert.throws(() => qorvane.initials('a\uD800b'), /lone surrogate at index 1/);
  assert.throws(() => qorvane.initials(['ok', '\uDC00']), /text 1: a lone surrogate at index 0/);
  assert.strictEqual(qorvane.initials('\uD83D\uDE00'), qorvane.initials('😀'));
  assert.throws(() => qorvane.initials(42), TypeError);
  // Only the four names are modes, not what every object inherits.
  for (const readings of ['pinyin', 'toString', '__proto__', 'constructor', 'hasOwnProperty', 0, null])
    assert.throws(() => qorvane.initials('a', { readings }), /readings must be/, String(readings));
  assert.throws(() => qorvane.code('a', { maxLen: 1.5 }), /maxLen must be/);
});

test('a long text codes whole', async () => {
  await qorvane.init();
  const piece = '中国银行，abc';
  assert.strictEqual(qorvane.initials(piece.repeat(200000)),
    qorvane.initials(piece).repeat(200000));
  assert.strictEqual(qorvane.code(piece.repeat(200000), { options: 1, readings: 'phrases' }),
    qorvane.code(piece, { options: 1, readings: 'phrases' }).repeat(200000));
});

// Text, query, options, and where the first match lies in string indices
// (null: none). A character outside the BMP takes two of them.
const matchCases = [
  ['北京烤鸭', 'bjky', {}, [0, 4]],
  ['北京烤鸭', "BeiJing Kao'ya", {}, [0, 4]],
  ['北京烤鸭', 'jky', {}, [1, 4]],
  ['北京烤鸭', 'jky', { start: true }, null],
  ['北京烤鸭', 'bjkx', {}, null],
  ['中国银行', 'zhongg', {}, [0, 2]], // still being typed
  ['重庆火锅', 'cqhg', {}, [0, 4]],
  ['重庆火锅', 'zqhg', {}, [0, 4]],
  ['𠀀北京烤鸭', 'bjky', {}, [2, 6]],
  ['😀😀 北京', 'bj', {}, [5, 7]],
  ['😀北京', 'bj', { start: true }, null], // 😀 is the first, and takes no part
  ['北😀京', 'bj', {}, null], // outside code page 936: breaks the run
  ['iPhone 15 手机', '15sj', {}, [7, 12]],
  ['中国银行', '中g银h', {}, [0, 4]], // a hanzi of the query takes itself
  ['𠀀北京', '𠀀b', {}, [0, 3]],
  ['北京', '', {}, [0, 0]],
  ['', 'b', {}, null],
];

test('match and matches find the first run, in string indices', async () => {
  await qorvane.init();
  const long = '中国银行，abc'.repeat(2000);
  const cases = [...matchCases,
    [long + '😀北京', 'bj', {}, [long.length + 2, long.length + 4]],
    [long, 'bj', {}, null]];
  for (const [text, query, options, span] of cases) {
    const where = `${text.slice(0, 20)} / ${query} ${JSON.stringify(options)}`;
    assert.deepStrictEqual(qorvane.match(text, query, options), span, where);
    assert.strictEqual(qorvane.matches(text, query, options), span !== null, where);
  }
  assert.deepStrictEqual(qorvane.match('北京烤鸭', 'jky'), [1, 4]);
});

test('filter keeps the texts that match, in their order, in one call', async () => {
  await qorvane.init();
  const texts = matchCases.map(([text]) => text);
  for (const [, query, options] of matchCases)
    assert.deepStrictEqual(qorvane.filter(texts, query, options),
      texts.filter((text) => qorvane.matches(text, query, options)), query);
  assert.deepStrictEqual(qorvane.filter(['重庆', '中国', '重庆', '𠀀中'], 'zq'),
    ['重庆', '重庆']);
  assert.deepStrictEqual(qorvane.filter([], 'bj'), []);
  // Each name answers to its own initials and whole syllables from its start.
  const names = ['中国银行', '重庆', '单雄信', '长孙无忌', '乐亭县的蚌埠市'];
  for (const readings of modes.slice(0, 3))
    for (const [options, code] of [[0, qorvane.initials], [1, qorvane.code]])
      names.forEach((name) => {
        const query = code(name, { readings, options }).toLowerCase();
        assert.ok(qorvane.filter(names, query, { start: true }).includes(name),
          `${name} / ${query}`);
      });
});

test('a bad query, text or option is refused, saying which', async () => {
  await qorvane.init();
  const queries = [
    // The request's words, a character counted in code points from 1.
    ['bj-ky', /qorvane: character 3 of the query, '-', is no hanzi, ASCII letter, digit, space or apostrophe$/],
    ['北，', /qorvane: character 2 of the query, U\+FF0C, is no hanzi/],
    ['𠀀-', /qorvane: character 2 of the query, '-',/],
    ['bj😀', /qorvane: character 3 of the query, U\+1F600,/],
    ['b\uD800', /qorvane: character 2 of the query, U\+D800,/],
    ['a'.repeat(256), /more than 255 letters and digits/],
  ];
  for (const [query, message] of queries) {
    assert.throws(() => qorvane.match('北京', query), message, query);
    assert.throws(() => qorvane.matches('北京', query), message, query);
    assert.throws(() => qorvane.filter(['北京'], query), message, query);
  }
  assert.strictEqual(qorvane.matches('a'.repeat(255), 'a'.repeat(255) + " ''"), true);
  assert.throws(() => qorvane.match('a\uD800北京', 'bj'), /lone surrogate at index 1/);
  assert.throws(() => qorvane.filter(['北京', '\uDC00北京'], 'bj'),
    /text 1: a lone surrogate at index 0/);
  assert.throws(() => qorvane.match(42, 'bj'), TypeError);
  assert.throws(() => qorvane.match('北京', 42), /query must be a string/);
  assert.throws(() => qorvane.filter('北京', 'bj'), /texts must be an array/);
  assert.throws(() => qorvane.filter(['北京', 7], 'bj'), /text 1: a string is needed/);
  assert.throws(() => qorvane.match('北京', 'bj', { start: 1 }), /start must be true or false/);
  assert.deepStrictEqual(qorvane.filter(['上海', '北京'], 'bj'), ['北京']);
});

test('a Dictionary that parseDictionary() did not make is refused, and frees nothing', async () => {
  await qorvane.init();
  const mine = qorvane.parseDictionary('银行\tyin xing\n');
  assert.throws(() => new qorvane.Dictionary(1000), /comes from parseDictionary/);
  assert.throws(() => new qorvane.Dictionary(), /comes from parseDictionary/);
  const forged = [Object.create(qorvane.Dictionary.prototype),
    Object.assign(Object.create(qorvane.Dictionary.prototype), { _pointer: 1000 })];
  for (const dictionary of forged) {
    assert.throws(() => dictionary.dispose(), /comes from parseDictionary/);
    assert.throws(() => qorvane.initials('银行', { readings: 'phrases', dictionary }),
      /dictionary must come from parseDictionary/);
  }
  assert.throws(() => qorvane.Dictionary.prototype.dispose.call(mine.constructor.prototype),
    /comes from parseDictionary/);
  // The real one still reads as it did, and is freed once, however often asked.
  assert.strictEqual(qorvane.initials('银行', { readings: 'phrases', dictionary: mine }), 'YX');
  mine.dispose();
  mine.dispose();
  assert.throws(() => qorvane.initials('银行', { readings: 'phrases', dictionary: mine }), /disposed/);
  const again = qorvane.parseDictionary('银行\tyin xing\n');
  assert.strictEqual(qorvane.initials('中国银行', { readings: 'phrases', dictionary: again }), 'ZGYX');
  again.dispose();
});

// Calls too large for the module's 2 GiB: each is a RangeError, and the
// module serves the calls after it as before (a dictionary made before it
// too). A text of 2^28 units; six of them are 1.6e9 units, whose three
// bytes a unit pass 2^32; nine pass the module's memory by their units.
test('a call too large for the module is a RangeError, and the module stays usable', async () => {
  await qorvane.init();
  const mine = qorvane.parseDictionary('银行\tyin xing\n');
  const big = 'x'.repeat(2 ** 28);
  const cases = [
    ['six texts of 2^28 units', () => qorvane.initials(new Array(6).fill(big))],
    ['nine texts of 2^28 units', () => qorvane.initials(new Array(9).fill(big))],
    ['filter over nine of them', () => qorvane.filter(new Array(9).fill(big), 'x')],
    ['2^27 hanzi in whole syllables', () => qorvane.code('中'.repeat(2 ** 27), { options: 1 })],
  ];
  for (const [what, work] of cases) {
    assert.throws(work, (e) => e instanceof RangeError && /out of memory: .*2 GiB/.test(e.message), what);
    assert.strictEqual(qorvane.initials('中国'), 'ZG', `after ${what}`);
    assert.deepStrictEqual(qorvane.initials(['北京', '上海']), ['BJ', 'SH'], `after ${what}`);
    assert.strictEqual(qorvane.initials('中国银行', { readings: 'phrases', dictionary: mine }),
      'ZGYX', `after ${what}`);
    assert.deepStrictEqual(qorvane.match('北京烤鸭', 'jky'), [1, 4], `after ${what}`);
  }
  const piece = '中国银行，abc';
  assert.strictEqual(qorvane.initials(piece.repeat(1000000)),
    qorvane.initials(piece).repeat(1000000), 'a long text after them');
  mine.dispose();
});
