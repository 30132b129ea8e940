// The page: the window's boxes, many lines, and CSV or TSV files, each
// coded by pinyincode in the worker (worker.js), with the reading mode and
// whole syllables as chosen; and a search box over the many lines, by the
// library's search by pinyin in the same worker. Everything the page needs
// is in its one file: no request is made after it loads, and it opens from
// file:// too.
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

  function choices() {
    const args = ['--readings', $('readings').value];
    if ($('syllables').checked) args.push('--options', '1');
    return args;
  }

  // Lines of text in, their codes out, a line each; the text as UTF-8.
  async function codeLines(text) {
    const lines = text.replace(/\r\n?/g, '\n');
    const input = encoder.encode(lines.endsWith('\n') || lines === '' ? lines : lines + '\n');
    const result = await run(['--encoding', 'utf-8', ...choices()], input);
    if (result.status < 0 || result.status > 1) throw new Error(result.errors);
    if (result.errors) status(result.errors, true);
    const codes = utf8.decode(result.output);
    return lines.endsWith('\n') ? codes : codes.replace(/\n$/, '');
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
  $('convert').onclick = () => guarded(async () => {
    $('output').value = await codeLines($('input').value.replace(/[\r\n]+/g, ''));
  });
  $('convert-lines').onclick = () => guarded(async () => {
    $('codes').value = await codeLines($('lines').value);
  });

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
      count.textContent = `未搜索 (not searched): ${result.errors}`;
    } else if (result.status < 0) {
      count.textContent = '';
      status(result.errors, true);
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
      count.textContent = `${result.status} of ${lines.length} lines match` +
        (result.status > shownAtMost ? `, the first ${shownAtMost} shown` : '');
    }
    found.dataset.query = query;
  }
  $('search').oninput = search;
  $('lines').addEventListener('input', search);

  // A file's encoding as the command line finds it, to show its header:
  // a byte-order mark, else UTF-8 where the start is valid UTF-8, else GBK
  // (read as GB18030).
  function headerText(bytes) {
    const start = bytes.subarray(0, 1 << 16);
    if (start[0] === 0xEF && start[1] === 0xBB && start[2] === 0xBF)
      return utf8.decode(start.subarray(3));
    if (start[0] === 0xFF && start[1] === 0xFE) return new TextDecoder('utf-16le').decode(start);
    if (start[0] === 0xFE && start[1] === 0xFF) return new TextDecoder('utf-16be').decode(start);
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(start, { stream: true });
    } catch (error) {
      return new TextDecoder('gb18030').decode(start);
    }
  }

  // The fields of the first row, quoted as Python's csv module and Excel
  // write them.
  function headerFields(text, delimiter) {
    const fields = [];
    let field = '', quoted = false, i = 0;
    for (; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"' && field === '') quoted = true;
      else if (c === delimiter) { fields.push(field); field = ''; }
      else if (c === '\n' || c === '\r') break;
      else field += c;
    }
    fields.push(field);
    return fields;
  }

  let file = null, bytes = null;
  function showColumns() {
    const delimiter = $('delimiter').value === '--tsv' ? '\t' : ',';
    const fields = headerFields(headerText(bytes), delimiter);
    const column = $('column');
    column.textContent = '';
    fields.forEach((name, i) => {
      const option = document.createElement('option');
      option.value = String(i + 1);
      option.textContent = `${i + 1}: ${name}`;
      column.appendChild(option);
    });
    column.disabled = false;
    $('convert-file').disabled = false;
  }

  $('file').onchange = () => guarded(async () => {
    file = $('file').files[0] || null;
    $('download').hidden = true;
    if (!file) return;
    if (/\.tsv$/i.test(file.name)) $('delimiter').value = '--tsv';
    bytes = new Uint8Array(await file.arrayBuffer());
    showColumns();
  });
  $('delimiter').onchange = () => { if (bytes) showColumns(); };

  $('convert-file').onclick = () => guarded(async () => {
    const args = [$('delimiter').value, '--header', '--column', $('column').value,
      ...choices()];
    $('progress').hidden = false;
    $('convert-file').disabled = true;
    const started = performance.now();
    try {
      const result = await run(args, bytes.slice());
      if (result.status < 0 || result.status > 1) throw new Error(result.errors);
      const seconds = ((performance.now() - started) / 1000).toFixed(1);
      const name = file.name.replace(/(\.[^.]*)?$/, (ext) => `-拼音码${ext || '.csv'}`);
      const link = $('download');
      if (link.href) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([result.output]));
      link.download = name;
      link.textContent = `下载 ${name} (${result.output.length} bytes)`;
      link.hidden = false;
      status(`${file.name}: coded in ${seconds} s` + (result.errors ? `\n${result.errors}` : ''),
        result.status !== 0);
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
