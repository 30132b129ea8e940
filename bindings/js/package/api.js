// The package's functions over the WebAssembly module, for the CommonJS
// and the ES module entry points alike (the build writes api.mjs from this
// file): JavaScript strings in and out, checked and copied at the boundary,
// the coding and the search done by the module.
'use strict';

function makeApi(load) {
  const READINGS = { legacy: 0, phrases: 1, names: 2, all: 3 };
  const FULL_SYLLABLE = 1;
  const MARK_UNKNOWN = 2;
  const KEEP_ALL = 4;
  const NO_LIMIT = 0x7fffffff;
  const OUT_OF_MEMORY = -2;
  const MATCH_AT_START = 1;
  const BAD_QUERY = -100; // the module's status for a query the rule refuses

  let wasm = null;
  let starting = null;
  let badText = 0; // where the module names a text that is not UTF-8
  let lastCall = 0; // where it says what its last call made, in words
  let shortAt = 0, shortRoom = 0; // its room for one short text
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  /** Loads the module once; every other function needs it loaded. */
  function init() {
    if (!starting)
      starting = Promise.resolve(load()).then((module) => {
        badText = module._malloc(4);
        lastCall = module._qorvane_js_last_call() >> 2;
        shortAt = module._qorvane_js_short_input();
        shortRoom = module._qorvane_js_short_room();
        wasm = module;
      });
    return starting;
  }

  function loaded() {
    if (!wasm)
      throw new Error('qorvane: call and await init() before coding');
    return wasm;
  }

  class DictionaryError extends Error {
    constructor(message, line) {
      super(message);
      this.name = 'DictionaryError';
      this.line = line;
    }
  }

  // A parsed dictionary holds memory of the module: dispose() gives it
  // back, and so does the garbage collector when the object goes.
  const dictionaries = typeof FinalizationRegistry === 'function'
    ? new FinalizationRegistry((pointer) => wasm._qorvane_js_dictionary_free(pointer))
    : null;

  class Dictionary {
    constructor(pointer) {
      this._pointer = pointer;
      if (dictionaries) dictionaries.register(this, pointer, this);
    }
    dispose() {
      if (this._pointer) {
        if (dictionaries) dictionaries.unregister(this);
        wasm._qorvane_js_dictionary_free(this._pointer);
        this._pointer = 0;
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

  // Copies the texts into the module's input, UTF-8, each one's end after
  // it, after first (a query) where there is one; a UTF-16 unit takes at
  // most three bytes. Short texts, names, are written by hand: an encoder
  // call and a view for each cost more than the name.
  function putTexts(texts, first) {
    const module = loaded();
    const all = first === undefined ? texts.length : texts.length + 1;
    let room = first === undefined ? 0 : 3 * first.length;
    for (let i = 0; i < texts.length; ++i) room += 3 * texts[i].length;
    const at = module._qorvane_js_input(room, all);
    if (!at) throw new RangeError('qorvane: out of memory');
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

  function readings(options) {
    const name = options.readings === undefined ? 'legacy' : options.readings;
    const mode = READINGS[name];
    if (mode === undefined)
      throw new RangeError(`qorvane: readings must be 'legacy', 'phrases', ` +
        `'names' or 'all', not ${JSON.stringify(name)}`);
    return mode;
  }

  function dictionaryOf(options, mode) {
    const dictionary = options.dictionary;
    if (dictionary === undefined || dictionary === null) return 0;
    if (!(dictionary instanceof Dictionary))
      throw new TypeError('qorvane: dictionary must come from parseDictionary()');
    if (!dictionary._pointer)
      throw new Error('qorvane: the dictionary was disposed of');
    if (mode === READINGS.legacy)
      throw new RangeError("qorvane: a dictionary needs readings 'phrases', " +
        "'names' or 'all'; the legacy code reads no phrases");
    return dictionary._pointer;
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
    const mode = readings(options);
    const dictionary = dictionaryOf(options, mode);
    const codeOptions = int32(options.options, 'options', 0);
    const maxLen = int32(options.maxLen, 'maxLen', NO_LIMIT);
    const module = loaded();
    let status;
    if (!many && 3 * input.length <= shortRoom) {
      const written = putShort(module, input);
      status = module._qorvane_js_code_one(written, initials ? 1 : 0,
        codeOptions, maxLen, mode, dictionary, badText);
    } else {
      putTexts(texts);
      status = module._qorvane_js_code(initials ? 1 : 0, codeOptions, maxLen,
        mode, dictionary, badText);
    }
    if (status === OUT_OF_MEMORY) throw new RangeError('qorvane: out of memory');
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

  // The module names the refused byte of the query's UTF-8 form; before it
  // stand ASCII and hanzi, a string index each, two past the BMP (a lone
  // surrogate is three bytes, as the module's UTF-8 writes it).
  function queryError(query, offset) {
    let index = 0;
    for (let bytes = 0; index < query.length && bytes < offset;) {
      const c = query.codePointAt(index);
      bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      index += c >= 0x10000 ? 2 : 1;
    }
    if (index >= query.length)
      return new Error('qorvane: the query has more than 255 letters and digits');
    const c = query.codePointAt(index);
    return new Error(`qorvane: the query has ${JSON.stringify(String.fromCodePoint(c))} ` +
      `(U+${c.toString(16).toUpperCase().padStart(4, '0')}) at index ${index}, ` +
      'which is no hanzi, ASCII letter, digit, space or apostrophe');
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
    if (!many && 3 * (query.length + texts[0].length) <= shortRoom) {
      const queryBytes = putShort(module, query);
      const textBytes = putShort(module, texts[0], queryBytes);
      status = module._qorvane_js_search_one(queryBytes, textBytes, flags,
        where ? 1 : 0, badText);
    } else {
      putTexts(texts, query);
      status = module._qorvane_js_search(flags, where ? 1 : 0, badText);
    }
    if (status === BAD_QUERY) throw queryError(query, heap32(module)[badText >> 2]);
    if (status === OUT_OF_MEMORY) throw new RangeError('qorvane: out of memory');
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
    putTexts([text]);
    const pointer = module._qorvane_js_dictionary_new();
    if (pointer) return new Dictionary(pointer);
    const line = module._qorvane_js_dictionary_error_line();
    const at = module._qorvane_js_dictionary_error_message();
    const heap = module.HEAPU8;
    let end = at;
    while (heap[end] !== 0) ++end;
    throw new DictionaryError(decoder.decode(heap.subarray(at, end)), line);
  }

  return {
    init, initials, code, match, matches, filter, parseDictionary, Dictionary,
    DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
  };
}

module.exports = makeApi;
