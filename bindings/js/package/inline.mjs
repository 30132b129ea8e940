// qorvane with the WebAssembly module inside (base64), as an ES module for
// a browser: import { init, initials } from 'qorvane/inline'. For bundles
// that cannot carry a .wasm file beside them (IIFE, a single file).
import create from './qorvane_wasm.inline.mjs';
import makeApi from './api.mjs';

const qorvane = makeApi(create, null);
export const {
  init, initials, code, match, matches, filter, parseDictionary, Dictionary,
  DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
} = qorvane;
export default qorvane;
