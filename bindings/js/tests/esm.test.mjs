// The ES module entry point: named and default exports, the same codes and
// the same search.
import test from 'node:test';
import assert from 'node:assert';
import qorvane, { init, initials, code, match, matches, filter, FULL_SYLLABLE } from 'qorvane';

test('the ES module codes as the CommonJS one', async () => {
  await init();
  assert.strictEqual(initials('中国'), 'ZG');
  assert.strictEqual(code('重庆', { options: FULL_SYLLABLE, readings: 'phrases' }),
    'CHONGQING');
  assert.strictEqual(qorvane.initials, initials);
});

test('the ES module searches as the CommonJS one', async () => {
  await init();
  // text, query, options, the first match in string indices or null
  const cases = [
    ['北京烤鸭', 'jky', {}, [1, 4]],
    ['𠀀重庆火锅', 'zqhg', {}, [2, 6]],
    ['𠀀重庆火锅', 'cq', { start: true }, null],
    ['重庆 𠀀火锅', 'hg', { start: true }, null],
    ['重庆 火锅', 'hg', {}, [3, 5]],
    ['中国银行', 'zhongguoyinhangx', {}, null],
  ];
  for (const [text, query, options, span] of cases) {
    assert.deepStrictEqual(match(text, query, options), span, `${text} / ${query}`);
    assert.strictEqual(matches(text, query, options), span !== null, `${text} / ${query}`);
  }
  assert.deepStrictEqual(filter(['北京烤鸭', '重庆 𠀀火锅', '𠀀重庆火锅', '中国'], 'cqhg'),
    ['𠀀重庆火锅']);
  assert.throws(() => filter(['北京'], 'bei jing!'), /character 9 of the query, '!', is no hanzi/);
  assert.strictEqual(qorvane.filter, filter);
});
