// The command line's messages in Chinese, as the page shows them: pinyincode
// (run in the worker) writes them in Chinese where its catalogue
// (cli/po/zh_CN.po) has them, "pinyincode: 第 3 行: ..." and the like; the
// parts that it writes in English (the reasons of a row, the count of the
// rows refused) are put here into the words that its Chinese messages use,
// and a line known to neither is shown as written, without its
// "pinyincode: " prefix. Defines chineseMessages(text).
'use strict';
const chineseMessages = (function () {
  // The reasons that a row or line gives, [English pattern, Chinese].
  const reasons = [
    [/^invalid UTF-8 at byte (\d+)( \((?:the line|it) reads as GBK, the input as UTF-8\))?$/,
      (m) => `第 ${m[1]} 个字节不是有效的 UTF-8` + (m[2] ? '（它读作 GBK，而输入按 UTF-8 读）' : '')],
    // A line or field of the other encoding than the file's majority.
    [/^(?:the line|it) reads as UTF-8, the input as GBK \(its majority\)$/,
      () => '它读作 UTF-8，而输入按 GBK 读（大多数行是 GBK）'],
    [/^the input ends inside a UTF-16 character \(an odd last byte\)(, written as it was, without a code)?$/,
      (m) => '输入在一个 UTF-16 字符中间结束（最后一个字节只有半个字符）' +
        (m[1] ? '，原样写出，没有拼音码' : '')],
    [/^longer than (\d+) MiB, the longest line that --options and --readings code$/,
      (m) => `超过 ${m[1]} MiB，这是 --options 和 --readings 能转换的最长的行`],
    [/^longer than (\d+) MiB, the longest row that is coded; written as it was, its code left empty$/,
      (m) => `超过 ${m[1]} MiB，这是能转换的最长的行；原样写出，拼音码留空`],
    [/^not valid UTF-16 \(an unpaired surrogate or an odd last byte\)$/,
      () => '不是有效的 UTF-16（有不成对的代理项，或最后一个字节只有半个字符）'],
    [/^its code holds a line break \(a code of row 0xA3 kept as LF\)$/,
      () => '拼音码里有换行符（GBK 0xA3 区的字符保留为换行）'],
    [/^quote not closed at the end of the input, (written unchanged|taken as not matching)$/,
      (m) => `引号到文件末尾也没有闭合，${m[1] === 'written unchanged' ? '原样写出' : '当作不匹配'}`],
    [/^out of memory, stopped$/, () => '内存不够，已停止'],
    [/^out of memory$/, () => '内存不够'],
    [/^too long for the memory$/, () => '太长，内存放不下'],
    [/^too long$/, () => '太长'],
    [/^cannot read the input(.*)$/, (m) => `无法读取输入${m[1]}`],
    [/^the header has no field '(.*)'; its fields are (.*)$/,
      (m) => `表头没有“${m[1]}”这一列；表头的列是 ${m[2]}`],
    [/^character (\d+) of the query, (.*), is no hanzi, ASCII letter, digit, space or apostrophe$/,
      (m) => `查询的第 ${m[1]} 个字符 ${m[2]} 不是汉字、ASCII 字母、数字、空格或撇号`],
    [/^the query has more than (\d+) letters and digits$/,
      (m) => `查询的字母和数字超过了 ${m[1]} 个`],
    [/^--column (\d+) is beyond the header, whose fields are (.*)$/,
      (m) => `第 ${m[1]} 列超出了表头；表头的列是 ${m[2]}`],
  ];
  // The endings that say what became of the row.
  const endings = [
    [', its code left empty', '，拼音码留空'],
    [', taken as not matching', '，当作不匹配'],
    [', stopped', '，已停止'],
  ];

  function reason(text) {
    let ending = '';
    for (const [english, chinese] of endings)
      if (text.endsWith(english) && !reasons.some(([p]) => p.test(text))) {
        text = text.slice(0, -english.length);
        ending = chinese;
        break;
      }
    const field = /^field (\d+): (.*)$/.exec(text);
    if (field) return `第 ${field[1]} 列：${reason(field[2])}${ending}`;
    const noField = /^no field (\d+)$/.exec(text);
    if (noField) return `没有第 ${noField[1]} 列${ending}`;
    for (const [pattern, chinese] of reasons) {
      const m = pattern.exec(text);
      if (m) return chinese(m) + ending;
    }
    return text + ending;
  }

  function hint(text) {
    if (text === 'the input looks like GBK: --encoding gbk')
      return '文件看来是 GBK 编码，却按 UTF-8 读了';
    return text;
  }

  function line(text) {
    text = text.replace(/^pinyincode: /, '').replace(/ \(see pinyincode --help\)$/, '')
      .replace(/（参见 pinyincode --help）$/, '');
    let m = /^(?:(?:row|line) |第 )(\d+)(?: 行)?: (.*)$/.exec(text);
    if (m) return `第 ${m[1]} 行：${reason(m[2])}`;
    m = /^(\d+) (rows|lines) refused in all(?:, the first (\d+) named above)?(?:; (.*))?$/.exec(text);
    if (m)
      return `共 ${m[1]} 行未能转换` + (m[3] ? `，上面列出了前 ${m[3]} 行` : '') +
        (m[4] ? `；${hint(m[4])}` : '');
    if (text === 'warning: the input looks like UTF-8, which --encoding gbk misreads; ' +
        'without --encoding it is read as UTF-8')
      return '注意：文件看来是 UTF-8，按 GBK 读会读错';
    m = /^warning: (.*)$/.exec(text);
    if (m) return `注意：${m[1]}`;
    return reason(text);
  }

  return (text) => text.split('\n').filter((l) => l !== '').map(line).join('\n');
})();
