// The package's functions over the WebAssembly module, for every entry
// point alike (the build writes api.mjs from this file, and puts it into
// the script-tag file qorvane.js): JavaScript strings in and out, checked
// and copied at the boundary, the coding and the search done by the module.
//   makeApi(create, locate, readFile)
// create is emscripten's factory of the module; locate() gives the entry's
// own .wasm (its bytes, or a URL), or null where the glue holds it inside;
// readFile(url), in node, reads a file: URL, which node's fetch cannot.
'use strict';

function makeApi(create, locate, readFile) {
  // The reading modes' names that the module took, and their numbers: the
  // module reads a name as the core request does, once; a Map, not an
  // object, so that 'toString' or '__proto__' is never found by itself.
  const modes = new Map();
  const FULL_SYLLABLE = 1;
  const MARK_UNKNOWN = 2;
  const KEEP_ALL = 4;
  const NO_LIMIT = 0x7fffffff;
  const OUT_OF_MEMORY = -2;
  const MATCH_AT_START = 1;
  // The module's statuses for a query that the rule refuses, and for a
  // request that it refuses (a dictionary in the legacy code).
  const BAD_QUERY = -100;
  const BAD_REQUEST = -101;
  // The module's memory grows up to 2 GiB (-sMAXIMUM_MEMORY); a call whose
  // texts alone need more is refused before it is copied.
  const MEMORY_LIMIT = 2 ** 31;

  let wasm = null;
  let starting = null;
  let lastCall = 0; // where it says what its last call made, in words
  let shortAt = 0, shortRoom = 0; // its room for one short text
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // What the glue is given to find the module by, from init({ wasm }): a
  // URL (or its string), a Response (or its promise), the bytes (an
  // ArrayBuffer or a view of one), or a compiled WebAssembly.Module.
  async function wasmOptions(source) {
    if (source === undefined) source = locate ? await locate() : null;
    if (source === null) return {};
    if (typeof source === 'string' || source instanceof URL) {
      const url = new URL(source, typeof location === 'object' ? location.href : undefined);
      source = url.protocol === 'file:' && readFile ? await readFile(url) : await fetch(url);
    }
    source = await source;
    if (source && typeof source.arrayBuffer === 'function' && 'ok' in source) {
      if (!source.ok)
        throw new Error(`qorvane: the WebAssembly module could not be fetched from ` +
          `${source.url}: ${source.status} ${source.statusText}`);
      source = await source.arrayBuffer();
    }
    if (source instanceof WebAssembly.Module)
      return {
        instantiateWasm(imports, done) {
          WebAssembly.instantiate(source, imports).then(done);
          return {};
        },
      };
    if (source instanceof ArrayBuffer) return { wasmBinary: new Uint8Array(source) };
    if (ArrayBuffer.isView(source))
      return { wasmBinary: new Uint8Array(source.buffer, source.byteOffset, source.byteLength) };
    throw new TypeError('qorvane: init({ wasm }) takes a URL, a Response, the bytes ' +
      'of qorvane_wasm.wasm or a WebAssembly.Module');
  }

  /** Loads the module once; every other function needs it loaded. */
  function init(options = {}) {
    if (!starting)
      // The module says "Aborted()" on its error stream when a call runs
      // out of memory; api.js says it in its RangeError instead.
      starting = wasmOptions(options.wasm).then((found) =>
        create({ ...found, printErr() {} })).then((module) => {
        restingStack = module.stackSave();
        lastCall = module._qorvane_js_last_call() >> 2;
        shortAt = module._qorvane_js_short_input();
        shortRoom = module._qorvane_js_short_room();
        wasm = module;
      }, (error) => {
        starting = null; // a wrong URL may be followed by a right one
        throw error;
      });
    return starting;
  }

  function loaded() {
    if (!wasm)
      throw new Error('qorvane: call and await init() before coding');
    return wasm;
  }

  function outOfMemory(bytes) {
    return new RangeError('qorvane: out of memory: ' +
      (bytes === undefined ? 'the call needs' : `the texts take ${bytes} bytes in UTF-8 and need`) +
      ' more than the 2 GiB that the WebAssembly module can hold; code them in parts');
  }

  // What a call into the module threw, as the caller gets it. Built without
  // C++ exceptions, the module aborts a call whose memory cannot grow any
  // further, with a RuntimeError, and leaves its stack where that call was:
  // put back where every call from JavaScript starts (restingStack, taken
  // once), the module serves the next call as before, and the caller gets
  // a RangeError. Caught around the calls rather than in a wrapper of each,
  // which would cost a name's call a fifth more.
  let restingStack = 0;
  function thrown(module, error) {
    if (!(error instanceof WebAssembly.RuntimeError)) return error;
    module.stackRestore(restingStack);
    // An allocation that failed aborts; any other trap is a fault of the
    // module, named as such rather than taken for a lack of memory.
    if (/^Aborted\(/.test(error.message)) return outOfMemory();
    return new Error(`qorvane: the WebAssembly module failed: ${error.message}`);
  }

  class DictionaryError extends Error {
    constructor(message, line) {
      super(message);
      this.name = 'DictionaryError';
      this.line = line;
    }
  }

  // A parsed dictionary holds memory of the module: dispose() gives it
  // back, and so does the garbage collector when the object goes. Where it
  // lies is known only here, for the objects that parseDictionary() made:
  // a Dictionary made by hand (new, Object.create) has no memory to free
  // and is refused, rather than freeing whatever address it names.
  const dictionaries = typeof FinalizationRegistry === 'function'
    ? new FinalizationRegistry((pointer) => wasm._qorvane_js_dictionary_free(pointer))
    : null;
  const pointers = new WeakMap(); // a Dictionary -> its memory, 0 once disposed
  const making = Symbol('qorvane dictionary');

  function pointerOf(dictionary) {
    const pointer = pointers.get(dictionary);
    if (pointer === undefined)
      throw new TypeError('qorvane: a Dictionary comes from parseDictionary(), ' +
        'not from new or Object.create');
    return pointer;
  }

  class Dictionary {
    constructor(token, pointer) {
      if (token !== making)
        throw new TypeError('qorvane: a Dictionary comes from parseDictionary(), not from new');
      pointers.set(this, pointer);
      if (dictionaries) dictionaries.register(this, pointer, this);
    }
    dispose() {
      const pointer = pointerOf(this);
      if (pointer) {
        if (dictionaries) dictionaries.unregister(this);
        pointers.set(this, 0);
        wasm._qorvane_js_dictionary_free(pointer);
      }
    }
  }

  // A lone surrogate has no UTF-8 form; the encoder writes U+FFFD for it.
  // The module says whether the input holds U+FFFD, and only then are the
  // texts searched, so that good texts pay nothing for the check.
  const loneSurrogate = /\p{Cs}/u;
  function checkSurrogates(text, item) {
    const index = text.search(loneSurrogate);
    if (index >= 0)
      throw new TypeError(`qorvane: ${item === undefined ? '' : `text ${item}: `}` +
        `a lone surrogate at index ${index} ` +
        `(U+${text.charCodeAt(index).toString(16).toUpperCase()}), which no ` +
        'encoding can hold');
  }
  function checkString(text, item) {
    if (typeof text !== 'string')
      throw new TypeError(`qorvane: ${item === undefined ? '' : `text ${item}: `}` +
        `a string is needed, not ${typeof text}`);
  }
  // A plain loop: forEach's call a text costs more than a name's search.
  function checkStrings(texts) {
    for (let i = 0; i < texts.length; ++i)
      if (typeof texts[i] !== 'string') checkString(texts[i], i);
  }

  // Views of the module's memory, made again when its memory grows (which
  // leaves the old ones empty) or, for the input, when it moves.
  let bytes = null, words = null;
  function heap8(module) {
    if (bytes === null || bytes.length === 0) bytes = module.HEAPU8;
    return bytes;
  }
  function heap32(module) {
    if (words === null || words.length === 0) words = module.HEAPU32;
    return words;
  }
  let view = null, viewAt = 0, viewRoom = 0;
  function inputView(module, at, room) {
    if (view === null || view.length === 0 || at !== viewAt || room > viewRoom) {
      view = module.HEAPU8.subarray(at, at + room);
      viewAt = at;
      viewRoom = room;
    }
    return view;
  }

  // Writes a short text's UTF-8 into heap at `at` by hand, which is quicker
  // than an encoder for a few characters; returns where it ended. A lone
  // surrogate becomes U+FFFD, as the encoder has it.
  function writeShort(heap, at, text) {
    for (let i = 0; i < text.length; ++i) {
      let c = text.charCodeAt(i);
      if (c < 0x80) {
        heap[at++] = c;
        continue;
      }
      if (c < 0x800) {
        heap[at++] = 0xC0 | (c >> 6);
        heap[at++] = 0x80 | (c & 0x3F);
        continue;
      }
      if (c >= 0xD800 && c <= 0xDFFF) {
        const d = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (c <= 0xDBFF && d >= 0xDC00 && d <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
          ++i;
          heap[at++] = 0xF0 | (c >> 18);
          heap[at++] = 0x80 | ((c >> 12) & 0x3F);
          heap[at++] = 0x80 | ((c >> 6) & 0x3F);
          heap[at++] = 0x80 | (c & 0x3F);
          continue;
        }
        c = 0xFFFD;
      }
      heap[at++] = 0xE0 | (c >> 12);
      heap[at++] = 0x80 | ((c >> 6) & 0x3F);
      heap[at++] = 0x80 | (c & 0x3F);
    }
    return at;
  }

  // A short text's UTF-8 written from byte `from` of the short text's room;
  // returns the bytes written.
  function putShort(module, text, from = 0) {
    if (text.length > 32) {
      const room = inputView(module, shortAt, shortRoom);
      return encoder.encodeInto(text, from ? room.subarray(from) : room).written;
    }
    return writeShort(heap8(module), shortAt + from, text) - shortAt - from;
  }

  // The bytes of the module's input for the texts and first (a query, or
  // undefined): three a UTF-16 unit, where that is below the limit, else
  // their exact UTF-8 size; a call whose texts need more than the module
  // can hold is a RangeError here, before anything is copied (the room is
  // a 32-bit number in the module, which a larger one would wrap).
  function roomFor(texts, first) {
    let units = first === undefined ? 0 : first.length;
    for (let i = 0; i < texts.length; ++i) units += texts[i].length;
    if (3 * units < MEMORY_LIMIT) return 3 * units;
    if (units >= MEMORY_LIMIT) throw outOfMemory(units);
    let bytes = first === undefined ? 0 : utf8Length(first);
    for (let i = 0; i < texts.length && bytes < MEMORY_LIMIT; ++i)
      bytes += utf8Length(texts[i]);
    if (bytes >= MEMORY_LIMIT) throw outOfMemory(bytes);
    return bytes;
  }

  // The UTF-8 size of text, a lone surrogate counted as U+FFFD's three.
  function utf8Length(text) {
    let bytes = text.length;
    for (let i = 0; i < text.length; ++i) {
      const c = text.charCodeAt(i);
      if (c < 0x80) continue;
      if (c < 0x800) { bytes += 1; continue; }
      if ((c & 0xFC00) === 0xD800 && (text.charCodeAt(i + 1) & 0xFC00) === 0xDC00) {
        bytes += 2; // four bytes for the pair's two units
        ++i;
        continue;
      }
      bytes += 2;
    }
    return bytes;
  }

  // Copies the texts into the module's input, UTF-8, each one's end after
  // it, after first (a query) where there is one; a UTF-16 unit takes at
  // most three bytes. Short texts, names, are written by hand: an encoder
  // call and a view for each cost more than the name.
  function putTexts(texts, first) {
    const module = loaded();
    const all = first === undefined ? texts.length : texts.length + 1;
    const room = roomFor(texts, first);
    const at = module._qorvane_js_input(room, all);
    if (!at) throw outOfMemory(room);
    const bytes = inputView(module, at, room);
    const heap = heap8(module);
    const endsAt = module._qorvane_js_input_ends() >> 2;
    const ends = module.HEAPU32;
    const skip = all - texts.length;
    let used = 0;
    for (let i = 0; i < all; ++i) {
      const text = i < skip ? first : texts[i - skip];
      if (text.length <= 32)
        used = writeShort(heap, at + used, text) - at;
      else
        used += encoder.encodeInto(text, used ? bytes.subarray(used) : bytes).written;
      ends[endsAt + i] = used;
    }
  }

  // A short ASCII code is made from its bytes, which is quicker than a
  // decoder for a few of them.
  function decode(heap, from, to, ascii) {
    if (ascii && to - from <= 32) {
      let s = '';
      for (let i = from; i < to; ++i) s += String.fromCharCode(heap[i]);
      return s;
    }
    return decoder.decode(heap.subarray(from, to));
  }

  // The module's message of its last refusal.
  function message(module) {
    const heap = heap8(module);
    const at = module._qorvane_js_message();
    let end = at;
    while (heap[end] !== 0) ++end;
    return decoder.decode(heap.subarray(at, end));
  }

  // The mode of options.readings, as the module names it; written into the
  // short text's room, so before the text is.
  function readings(module, options) {
    const name = options.readings === undefined ? 'legacy' : options.readings;
    const known = modes.get(name);
    if (known !== undefined) return known;
    // Any other value than a short string is no name: the module is asked
    // about the empty one, for its refusal.
    const length = typeof name === 'string' && name.length <= 32 ? putShort(module, name) : 0;
    const mode = module._qorvane_js_reading_mode(length);
    if (mode < 0)
      throw new RangeError(`qorvane: ${message(module)}, not ${JSON.stringify(name)}`);
    modes.set(name, mode);
    return mode;
  }

  function dictionaryOf(options) {
    const dictionary = options.dictionary;
    if (dictionary === undefined || dictionary === null) return 0;
    if (!pointers.has(dictionary))
      throw new TypeError('qorvane: dictionary must come from parseDictionary()');
    const pointer = pointers.get(dictionary);
    if (!pointer)
      throw new Error('qorvane: the dictionary was disposed of');
    return pointer;
  }

  function int32(value, name, fallback) {
    if (value === undefined) return fallback;
    if (value === Infinity && name === 'maxLen') return NO_LIMIT;
    if (!Number.isInteger(value) || value < -0x80000000 || value > 0x7fffffff)
      throw new RangeError(`qorvane: ${name} must be a 32-bit integer, not ${value}`);
    return value;
  }

  // The codes of texts (a string or an array of them) by the module.
  function run(input, initials, options) {
    const many = Array.isArray(input);
    const texts = many ? input : [input];
    if (many) checkStrings(texts);
    else checkString(input);
    const module = loaded();
    const dictionary = dictionaryOf(options);
    const codeOptions = int32(options.options, 'options', 0);
    const maxLen = int32(options.maxLen, 'maxLen', NO_LIMIT);
    let status;
    try {
      const mode = readings(module, options);
      if (!many && 3 * input.length <= shortRoom) {
        const written = putShort(module, input);
        status = module._qorvane_js_code_one(written, initials ? 1 : 0,
          codeOptions, maxLen, mode, dictionary);
      } else {
        putTexts(texts);
        status = module._qorvane_js_code(initials ? 1 : 0, codeOptions, maxLen,
          mode, dictionary);
      }
    } catch (error) {
      throw thrown(module, error);
    }
    if (status === BAD_REQUEST) throw new RangeError(`qorvane: ${message(module)}`);
    if (status === OUT_OF_MEMORY) throw outOfMemory();
    if (status < 0) throw new Error(`qorvane: internal error ${status}`);
    const words = heap32(module);
    if (words[lastCall + 3])
      texts.forEach((text, i) => checkSurrogates(text, many ? i : undefined));
    const heap = heap8(module);
    const at = words[lastCall];
    const size = words[lastCall + 1];
    const ascii = words[lastCall + 2];
    if (!many) return decode(heap, at, at + size, ascii);
    const ends = new Uint32Array(heap.buffer, module._qorvane_js_output_ends(),
      texts.length);
    const codes = new Array(texts.length);
    if (ascii) {
      // A byte a UTF-16 unit: one string, cut.
      const all = decoder.decode(heap.subarray(at, at + size));
      let begin = 0;
      for (let i = 0; i < texts.length; ++i) {
        codes[i] = all.slice(begin, ends[i]);
        begin = ends[i];
      }
    } else {
      let begin = 0;
      for (let i = 0; i < texts.length; ++i) {
        codes[i] = decoder.decode(heap.subarray(at + begin, at + ends[i]));
        begin = ends[i];
      }
    }
    return codes;
  }

  /** The initials code: 中国abc gives ZGabc. */
  function initials(text, options = {}) {
    return run(text, true, options);
  }

  /** The pinyin code under the option bits, cut to maxLen bytes of its GBK form. */
  function code(text, options = {}) {
    return run(text, false, options);
  }

  function startFlag(options) {
    const start = options.start === undefined ? false : options.start;
    if (typeof start !== 'boolean')
      throw new TypeError(`qorvane: start must be true or false, not ${start}`);
    return start ? MATCH_AT_START : 0;
  }

  // Why the module refuses query, in the request's words: it is given the
  // query's UTF-16, whose lone surrogate the message names (its UTF-8 form
  // holds U+FFFD instead).
  function queryError(module, query) {
    const at = module._qorvane_js_query_units(query.length);
    if (!at) return outOfMemory();
    const units = module.HEAPU16;
    for (let i = 0; i < query.length; ++i) units[(at >> 1) + i] = query.charCodeAt(i);
    module._qorvane_js_query_problem();
    return new Error(`qorvane: ${message(module)}`);
  }

  // Searches texts (one, or an array when many) for query by the module,
  // which finds the query first in its input and parses it once. Returns
  // how many texts match; where a text matches, lastCall holds the span of
  // its first match (with where) or the indices of the texts that match.
  function search(query, texts, many, options, where) {
    if (typeof query !== 'string')
      throw new TypeError(`qorvane: the query must be a string, not ${typeof query}`);
    if (many) checkStrings(texts);
    else checkString(texts[0]);
    const flags = startFlag(options);
    const module = loaded();
    let status;
    try {
      if (!many && 3 * (query.length + texts[0].length) <= shortRoom) {
        const queryBytes = putShort(module, query);
        const textBytes = putShort(module, texts[0], queryBytes);
        status = module._qorvane_js_search_one(queryBytes, textBytes, flags,
          where ? 1 : 0);
      } else {
        putTexts(texts, query);
        status = module._qorvane_js_search(flags, where ? 1 : 0);
      }
      if (status === BAD_QUERY) status = queryError(module, query);
    } catch (error) {
      throw thrown(module, error);
    }
    if (status instanceof Error) throw status;
    if (status === OUT_OF_MEMORY) throw outOfMemory();
    if (status < 0) throw new Error(`qorvane: internal error ${status}`);
    if (heap32(module)[lastCall + 3])
      texts.forEach((text, i) => checkSurrogates(text, many ? i : undefined));
    return status;
  }

  // The index in text after points code points from index i: the module
  // counts code points, a string two UTF-16 units for one outside the BMP
  // (always a pair: lone surrogates are refused).
  function skipPoints(text, i, points) {
    for (; points > 0; --points) {
      const c = text.charCodeAt(i);
      i += c >= 0xD800 && c <= 0xDBFF ? 2 : 1;
    }
    return i;
  }

  /** Where query first matches text, [begin, end] as string indices, or null. */
  function match(text, query, options = {}) {
    if (!search(query, [text], false, options, true)) return null;
    const words = heap32(wasm);
    const begin = skipPoints(text, 0, words[lastCall]);
    return [begin, skipPoints(text, begin, words[lastCall + 1] - words[lastCall])];
  }

  /** Whether query matches text, without finding where. */
  function matches(text, query, options = {}) {
    return search(query, [text], false, options, false) > 0;
  }

  /** The texts that query matches, in their order. */
  function filter(texts, query, options = {}) {
    if (!Array.isArray(texts))
      throw new TypeError(`qorvane: texts must be an array, not ${typeof texts}`);
    const count = search(query, texts, true, options, false);
    const words = heap32(wasm);
    const at = words[lastCall] >> 2;
    const found = new Array(count);
    for (let i = 0; i < count; ++i) found[i] = texts[words[at + i]];
    return found;
  }

  /** A user's dictionary: a line per phrase, the phrase, a tab, its syllables. */
  function parseDictionary(text) {
    checkString(text);
    checkSurrogates(text);
    const module = loaded();
    let pointer;
    try {
      putTexts([text]);
      pointer = module._qorvane_js_dictionary_new();
    } catch (error) {
      throw thrown(module, error);
    }
    if (pointer) return new Dictionary(making, pointer);
    const line = module._qorvane_js_dictionary_error_line();
    const at = module._qorvane_js_dictionary_error_message();
    const heap = module.HEAPU8;
    let end = at;
    while (heap[end] !== 0) ++end;
    throw new DictionaryError(decoder.decode(heap.subarray(at, end)), line);
  }

  const api = {
    init, initials, code, match, matches, filter, parseDictionary, Dictionary,
    DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
  };
  // `import qorvane from 'qorvane'` compiled by TypeScript without
  // esModuleInterop reads require('qorvane').default.
  api.default = api;
  return api;
}

module.exports = makeApi;
