// The page: the window's boxes, many lines, and CSV or TSV files, each
// coded by pinyincode in the worker (worker.js), with the reading mode and
// whole syllables as chosen; and a search box over the many lines, by the
// library's search by pinyin in the same worker. Everything the page needs
// is in its one file: no request is made after it loads, and it opens from
// file:// too. A file is examined first (files.js), and what pinyincode
// says of it is shown in Chinese (messages.js).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const source = $('qorvane-module').textContent + '\n' + $('qorvane-worker').textContent;
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  const encoder = new TextEncoder();
  const utf8 = new TextDecoder('utf-8');

  // One request at a time to the worker, answered in order.
  let nextId = 0;
  const waiting = new Map();
  worker.onmessage = (event) => {
    const resolve = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    resolve(event.data);
  };
  function ask(request) {
    return new Promise((resolve) => {
      const id = nextId++;
      waiting.set(id, resolve);
      worker.postMessage({ id, ...request }, [request.input.buffer]);
    });
  }
  const run = (args, input) => ask({ args, input });

  function status(text, error) {
    $('status').textContent = text;
    $('status').className = error ? 'error' : '';
  }

  // What pinyincode wrote to its error stream, or the worker's own error,
  // in Chinese; an error of the module itself is named by what the user
  // can do, never by its internals.
  const failed = (result) => new Error(result.status === -1
    ? '内存不够：这次转换需要的内存超过了网页能用的 2 GB。请用命令行 pinyincode，或分成几部分转换。'
    : chineseMessages(result.errors));

  function choices() {
    const args = ['--readings', $('readings').value];
    if ($('syllables').checked) args.push('--options', '1');
    return args;
  }

  // Lines of text in, their codes out, a line each; the text as UTF-8, in
  // blocks of lines, so that a long paste shows its progress (on progress,
  // when given) and each block's messages name the lines of the whole.
  const blockLines = 20000;
  async function codeLines(text, progress) {
    const lines = text.replace(/\r\n?/g, '\n');
    const all = lines === '' ? [] : lines.replace(/\n$/, '').split('\n');
    const codes = [], messages = [];
    let refused = false;
    if (progress) { progress.max = all.length; progress.value = 0; progress.hidden = all.length <= blockLines; }
    try {
      for (let from = 0; from < all.length || from === 0; from += blockLines) {
        const block = all.slice(from, from + blockLines);
        const input = encoder.encode(block.length ? block.join('\n') + '\n' : '');
        const result = await run(['--encoding', 'utf-8', ...choices()], input);
        if (result.status < 0 || result.status > 1) throw failed(result);
        refused = refused || result.status === 1;
        if (result.errors)
          messages.push(result.errors.replace(/^pinyincode: 第 (\d+) 行:/gm,
            (whole, n) => `pinyincode: 第 ${Number(n) + from} 行:`));
        codes.push(utf8.decode(result.output));
        if (progress) progress.value = Math.min(from + blockLines, all.length);
        if (all.length === 0) break;
      }
    } finally {
      if (progress) progress.hidden = true;
    }
    if (messages.length) status(chineseMessages(messages.join('')), refused);
    const joined = codes.join('');
    return lines.endsWith('\n') ? joined : joined.replace(/\n$/, '');
  }

  async function guarded(job) {
    try {
      status('');
      await job();
    } catch (error) {
      status(String(error.message || error), true);
    }
  }

  // "转换": the code of the box's text. A text pasted with line breaks is
  // coded as one line: an input box holds one.
  // Enter in the box converts, as the page is no window with a default
  // button.
  $('convert').onclick = () => guarded(async () => {
    $('output').value = await codeLines($('input').value.replace(/[\r\n]+/g, ''));
  });
  $('input').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      $('convert').click();
    }
  });
  // The codes of many lines: a browser lays out a box of 200,000 lines for
  // many seconds, during which the page answers nothing, so a long result
  // shows its first lines only; "复制" copies all of it and a link saves it.
  const shownLines = 2000;
  let allCodes = null;
  $('convert-lines').onclick = () => guarded(async () => {
    $('convert-lines').disabled = true;
    $('codes-download').hidden = true;
    const count = $('lines').value.split('\n').length;
    status(`正在转换 ${count} 行……`);
    try {
      const codes = await codeLines($('lines').value, $('lines-progress'));
      if ($('status').textContent.startsWith('正在转换')) status('');
      let cut = -1;
      for (let k = 0; k < shownLines && (cut = codes.indexOf('\n', cut + 1)) >= 0;) ++k;
      if (cut < 0 || cut === codes.length - 1) {
        allCodes = null;
        $('codes').value = codes;
        return;
      }
      allCodes = codes;
      $('codes').value = codes.slice(0, cut + 1);
      const link = $('codes-download');
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([codes], { type: 'text/plain;charset=utf-8' }));
      link.download = '拼音码.txt';
      link.textContent = '下载全部拼音码（拼音码.txt）';
      link.hidden = false;
      status(`共 ${count} 行：框里只显示前 ${shownLines} 行的拼音码，` +
        '“复制”复制全部，也可以下载。' +
        ($('status').textContent ? `\n${$('status').textContent}` : ''),
      $('status').className === 'error');
    } finally {
      $('convert-lines').disabled = false;
    }
  });
  $('codes').addEventListener('input', () => { allCodes = null; $('codes-download').hidden = true; });

  // "复制" beside each result: the clipboard's API where the page may use
  // it, else the selection copied as a user's Ctrl+C would.
  for (const button of document.querySelectorAll('button[data-copy]')) {
    button.onclick = async () => {
      const box = $(button.dataset.copy);
      const text = box.id === 'codes' && allCodes !== null ? allCodes : box.value;
      let copied = false;
      try {
        await navigator.clipboard.writeText(text);
        copied = true;
      } catch (error) {
        // Where the page may not use the clipboard's API (an older browser,
        // a page from file:// in some), the copy command, whose event is
        // given the whole text rather than the box's selection.
        const put = (event) => {
          event.clipboardData.setData('text/plain', text);
          event.preventDefault();
        };
        document.addEventListener('copy', put, { once: true });
        copied = document.execCommand('copy');
        document.removeEventListener('copy', put);
      }
      button.textContent = copied ? '已复制' : '复制失败，请按 Ctrl+C';
      button.dataset.copied = copied ? String(text.length) : '';
      setTimeout(() => { button.textContent = '复制'; }, 1500);
    };
  }

  // The index in text after points code points from index i: the module
  // counts code points, a string two UTF-16 units for a pair of surrogates.
  function skipPoints(text, i, points) {
    for (; points > 0; --points) {
      const pair = (text.charCodeAt(i) & 0xFC00) === 0xD800 &&
        (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00;
      i += pair ? 2 : 1;
    }
    return i;
  }

  // "搜索": the lines of "多行" that match the query, each with its number
  // and its first match marked, as the query is typed; an empty query
  // matches every line. Only the latest search is shown, and only the
  // first lines of a long list, which the page could not lay out quickly.
  const shownAtMost = 1000;
  let searches = 0;
  async function search() {
    const number = ++searches;
    const query = $('search').value;
    const text = $('lines').value.replace(/\r\n?/g, '\n');
    const lines = text === '' ? [] : text.replace(/\n$/, '').split('\n');
    const input = encoder.encode(lines.map((line) => line + '\n').join(''));
    const result = await ask({ search: query, input });
    if (number !== searches) return;
    const found = $('found'), count = $('found-count');
    found.textContent = '';
    const refused = result.status === -2;
    $('search').setAttribute('aria-invalid', String(refused));
    count.className = refused ? 'error' : '';
    if (refused) {
      count.textContent = `未搜索：${chineseMessages(result.errors)}`;
    } else if (result.status < 0) {
      count.textContent = '';
      status(failed(result).message, true);
    } else {
      const spans = new Uint32Array(result.output.buffer, result.output.byteOffset,
        result.output.length / 4);
      for (let k = 0; k < Math.min(result.status, shownAtMost); ++k) {
        const line = lines[spans[3 * k]];
        const begin = skipPoints(line, 0, spans[3 * k + 1]);
        const end = skipPoints(line, begin, spans[3 * k + 2] - spans[3 * k + 1]);
        const item = document.createElement('li');
        const mark = document.createElement('mark');
        item.value = spans[3 * k] + 1;
        mark.textContent = line.slice(begin, end);
        item.append(line.slice(0, begin), mark, line.slice(end));
        found.appendChild(item);
      }
      count.textContent = `${lines.length} 行中有 ${result.status} 行匹配` +
        (result.status > shownAtMost ? `，只显示前 ${shownAtMost} 行` : '');
    }
    found.dataset.query = query;
  }
  $('search').oninput = search;
  $('lines').addEventListener('input', search);

  // A file: examined from its first megabyte when chosen (files.js), which
  // refuses what is not text before anything is offered, with the
  // delimiter and the column it finds chosen; read whole and coded when
  // asked. The module's memory of 2 GB holds the file some four times over
  // while pinyincode runs: larger files are refused up front, named.
  const fileLimit = 256 * (1 << 20);
  let file = null, examined = null;

  function refuse(text) {
    $('column').textContent = '';
    $('column').disabled = true;
    $('convert-file').disabled = true;
    status(text, true);
  }

  function showColumns() {
    const column = $('column');
    column.textContent = '';
    examined.header.forEach((name, i) => {
      const option = document.createElement('option');
      option.value = String(i + 1);
      option.textContent = `${i + 1}: ${name}`;
      column.appendChild(option);
    });
    column.value = String(examined.column + 1);
    column.disabled = false;
    $('delimiter').value = examined.delimiter;
    $('convert-file').disabled = false;
    status(`${file.name}：${examined.encoding.name}，` +
      `${examined.delimiter === '--tsv' ? '制表符分隔' : '逗号分隔'}，` +
      `转换第 ${examined.column + 1} 列“${examined.header[examined.column]}”`);
  }

  async function examine(delimiter) {
    const start = new Uint8Array(await file.slice(0, 1 << 20).arrayBuffer());
    examined = examineFile(file.name, file.size, start, fileLimit, delimiter);
    if (examined.refused) refuse(`${file.name}：${examined.refused}\n${examined.hint}`);
    else if (examined.empty) refuse(`${file.name}：文件是空的，没有可以转换的内容。`);
    else showColumns();
  }

  $('file').onchange = () => guarded(async () => {
    file = $('file').files[0] || null;
    $('download').hidden = true;
    examined = null;
    if (file) await examine();
  });
  $('delimiter').onchange = () => guarded(async () => {
    if (file && examined && !examined.refused && !examined.empty) await examine($('delimiter').value);
  });

  $('convert-file').onclick = () => guarded(async () => {
    const args = [$('delimiter').value, '--header', '--column', $('column').value,
      ...choices()];
    $('progress').hidden = false;
    $('convert-file').disabled = true;
    $('download').hidden = true;
    const started = performance.now();
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const nul = examined.encoding.name === 'UTF-16' ? -1 : bytes.indexOf(0);
      if (nul >= 0)
        throw new Error(`${file.name}：文件的第 ${nul + 1} 个字节是 NUL（0 字节），这不是文本文件。`);
      const result = await run(args, bytes);
      if (result.status < 0 || result.status > 1) throw failed(result);
      const seconds = ((performance.now() - started) / 1000).toFixed(1);
      const messages = result.errors ? `\n${chineseMessages(result.errors)}` : '';
      if (result.output.length === 0) {
        status(`${file.name}：没有可以转换的内容，没有生成文件。${messages}`, true);
        return;
      }
      const name = file.name.replace(/(\.[^.]*)?$/, (ext) => `-拼音码${ext || '.csv'}`);
      const link = $('download');
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([result.output]));
      link.download = name;
      link.textContent = `下载 ${name}（${result.output.length} 字节）`;
      link.hidden = false;
      status(`${file.name}：${seconds} 秒转换完毕` +
        (result.status ? '，有的行未能转换：' : '') + messages, result.status !== 0);
    } finally {
      $('progress').hidden = true;
      $('convert-file').disabled = false;
    }
  });

  // Ready once the module has answered a first call.
  run(['--encoding', 'utf-8'], encoder.encode('中国\n')).then((result) => {
    document.body.dataset.ready = utf8.decode(result.output) === 'ZG\n' ? '1' : 'failed';
  });
})();
