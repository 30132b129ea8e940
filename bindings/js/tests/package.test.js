// The installed package in node, against pinyincode on the same texts: a
// table of texts in every mode and under every option, arrays, a user's
// dictionary and its errors, and the strings that have no UTF-8 form.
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
  assert.throws(() => qorvane.initials('中国', { dictionary: mine }),
    /legacy code reads no phrases/);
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
  assert.throws(() => qorvane.initials('a', { readings: 'pinyin' }), /readings must be/);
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
