// What the page makes of a file before it offers to code it: whether it is
// text at all (a workbook, a PDF, a picture or other binary is refused with
// a hint, in Chinese), its encoding as the command line finds it, its
// delimiter, and the column to code, the first whose values are mostly
// Chinese. Defines examineFile(name, size, bytes, limit, delimiter).
'use strict';
const examineFile = (function () {
  const utf8 = new TextDecoder('utf-8');
  const saveAs = '请在 Excel 里用“另存为”保存成“CSV UTF-8（逗号分隔）”或“Unicode 文本”，再选那个文件。';
  // Leading bytes of the files that are not text, and what to say.
  const kinds = [
    [[0x50, 0x4B, 0x03, 0x04], 'Excel 工作簿（.xlsx）或其他 zip 压缩文件', saveAs],
    [[0x50, 0x4B, 0x05, 0x06], 'zip 压缩文件', '请先解压，再选里面的 CSV 或文本文件。'],
    [[0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1], '旧版 Excel 工作簿（.xls）或 Office 文档', saveAs],
    [[0x25, 0x50, 0x44, 0x46, 0x2D], 'PDF 文件', '请把表格另存为 CSV 或文本文件。'],
    [[0x89, 0x50, 0x4E, 0x47], 'PNG 图片', '网页只转换文本：CSV、TSV 或 .txt 文件。'],
    [[0xFF, 0xD8, 0xFF], 'JPEG 图片', '网页只转换文本：CSV、TSV 或 .txt 文件。'],
    [[0x47, 0x49, 0x46, 0x38], 'GIF 图片', '网页只转换文本：CSV、TSV 或 .txt 文件。'],
    [[0x42, 0x4D], 'BMP 图片', '网页只转换文本：CSV、TSV 或 .txt 文件。'],
    [[0x52, 0x49, 0x46, 0x46], 'RIFF 文件（WebP 图片或音视频）', '网页只转换文本：CSV、TSV 或 .txt 文件。'],
    [[0x1F, 0x8B], 'gzip 压缩文件', '请先解压，再选里面的 CSV 或文本文件。'],
    [[0x37, 0x7A, 0xBC, 0xAF], '7z 压缩文件', '请先解压，再选里面的 CSV 或文本文件。'],
    [[0x52, 0x61, 0x72, 0x21], 'rar 压缩文件', '请先解压，再选里面的 CSV 或文本文件。'],
  ];
  const starts = (bytes, magic) => magic.every((b, i) => bytes[i] === b);

  function encodingOf(bytes) {
    if (starts(bytes, [0xEF, 0xBB, 0xBF])) return { name: 'UTF-8', skip: 3, decoder: 'utf-8' };
    if (starts(bytes, [0xFF, 0xFE])) return { name: 'UTF-16', skip: 2, decoder: 'utf-16le' };
    if (starts(bytes, [0xFE, 0xFF])) return { name: 'UTF-16', skip: 2, decoder: 'utf-16be' };
    return mostlyUtf8(bytes.subarray(0, 1 << 16))
      ? { name: 'UTF-8', skip: 0, decoder: 'utf-8' }
      : { name: 'GBK', skip: 0, decoder: 'gb18030' };
  }

  // The command line's rule (cli/Encoding.cpp, IsMostlyUtf8): UTF-8 where
  // its good sequences are at least twice its bad bytes, so that one bad
  // row does not make a UTF-8 file GBK. A sequence cut at the end of the
  // piece counts as good.
  function mostlyUtf8(bytes) {
    let good = 0, bad = 0;
    for (let i = 0; i < bytes.length;) {
      const b = bytes[i];
      if (b < 0x80) { ++i; continue; }
      const length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
        : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
      let ok = length > 0;
      for (let k = 1; ok && k < length; ++k)
        ok = i + k >= bytes.length || (bytes[i + k] & 0xC0) === 0x80;
      if (ok && length === 3 && i + 1 < bytes.length)
        ok = !(b === 0xE0 && bytes[i + 1] < 0xA0) && !(b === 0xED && bytes[i + 1] >= 0xA0);
      if (ok && length === 4 && i + 1 < bytes.length)
        ok = !(b === 0xF0 && bytes[i + 1] < 0x90) && !(b === 0xF4 && bytes[i + 1] >= 0x90);
      if (ok) { ++good; i += length; } else { ++bad; ++i; }
    }
    return good >= 2 * bad;
  }

  // The rows of text, as Python's csv module and Excel write them.
  function rows(text, delimiter, most) {
    const all = [];
    let row = [], field = '', quoted = false;
    for (let i = 0; i < text.length && all.length < most; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"' && field === '') quoted = true;
      else if (c === delimiter) { row.push(field); field = ''; }
      else if (c === '\n' || c === '\r') {
        if (c === '\r' && text[i + 1] === '\n') ++i;
        row.push(field);
        all.push(row);
        row = [];
        field = '';
      } else field += c;
    }
    if (all.length < most && (field !== '' || row.length)) { row.push(field); all.push(row); }
    return all;
  }

  const han = /\p{Script=Han}/u;
  // The first column whose values (the rows after the header) are mostly
  // Chinese, counted from 0; 0 where none is.
  function chineseColumn(table) {
    const width = table.length ? table[0].length : 0;
    for (let column = 0; column < width; ++column) {
      let filled = 0, chinese = 0;
      for (let r = 1; r < table.length; ++r) {
        const value = (table[r][column] || '').trim();
        if (value === '') continue;
        ++filled;
        if (han.test(value)) ++chinese;
      }
      if (filled > 0 && 2 * chinese > filled) return column;
    }
    return 0;
  }

  const megabytes = (n) => `${Math.round(n / (1 << 20))} MB`;

  // { refused, hint } for a file the page will not code, or { empty }, or
  // { encoding, delimiter ('--csv'/'--tsv'), header (its fields), column };
  // the delimiter is the one given, else the file's.
  return function examineFile(name, size, bytes, limit, given) {
    if (size > limit)
      return { refused: `文件有 ${megabytes(size)}，网页最多能转换 ${megabytes(limit)} 的文件。`,
        hint: '请用命令行 pinyincode 转换（它不限大小），或把文件分成几个小文件。' };
    for (const [magic, what, hint] of kinds)
      if (starts(bytes, magic)) return { refused: `这是${what}，不是文本文件。`, hint };
    const encoding = encodingOf(bytes);
    if (bytes.length <= encoding.skip) return { empty: true, encoding };
    if (encoding.name !== 'UTF-16') {
      const nul = bytes.indexOf(0);
      if (nul >= 0)
        return { refused: `文件的第 ${nul + 1} 个字节是 NUL（0 字节），这不是文本文件。`,
          hint: '若是 Excel 的表格，' + saveAs };
    }
    const text = new TextDecoder(encoding.decoder).decode(
      bytes.subarray(encoding.skip, 1 << 18), { stream: true });
    // Tabs in Excel's "Unicode text" (UTF-16) and in .txt and .tsv files,
    // and where the first line has tabs but no commas.
    const first = text.slice(0, text.search(/[\r\n]|$/));
    const tabs = given ? given === '--tsv' : encoding.name === 'UTF-16' ||
      /\.(tsv|txt|tab)$/i.test(name) || (first.includes('\t') && !first.includes(','));
    const delimiter = tabs ? '--tsv' : '--csv';
    const table = rows(text, tabs ? '\t' : ',', 200);
    return { encoding, delimiter, header: table[0] || [''], table, column: chineseColumn(table) };
  };
})();
