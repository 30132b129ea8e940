// The calls that each browser app makes, and node too: their results, as
// JSON, must be the same everywhere.
export async function cases(q, options) {
  await q.init(options);
  const mine = q.parseDictionary('银行\tyin xing\n');
  const results = [
    q.initials('中国银行'),
    q.initials('中国银行', { readings: 'phrases' }),
    q.initials('中国银行', { readings: 'phrases', dictionary: mine }),
    q.code('重庆abc 123', { options: q.FULL_SYLLABLE, readings: 'phrases' }),
    q.initials(['北京', '上海', '长孙无忌', '€ and ™']),
    q.match('北京烤鸭', 'jky'),
    q.filter(['北京烤鸭', '重庆火锅', '𠀀重庆火锅'], 'zqhg'),
  ];
  mine.dispose();
  try {
    q.initials('a', { readings: 'toString' });
    results.push('no error');
  } catch (error) {
    results.push(error.constructor.name);
  }
  return results;
}
