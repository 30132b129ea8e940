// The ES module entry point: named and default exports, the same codes.
import test from 'node:test';
import assert from 'node:assert';
import qorvane, { init, initials, code, FULL_SYLLABLE } from 'qorvane';

test('the ES module codes as the CommonJS one', async () => {
  await init();
  assert.strictEqual(initials('中国'), 'ZG');
  assert.strictEqual(code('重庆', { options: FULL_SYLLABLE, readings: 'phrases' }),
    'CHONGQING');
  assert.strictEqual(qorvane.initials, initials);
});
