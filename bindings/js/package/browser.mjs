// qorvane as an ES module in a browser, or in an app that a bundler makes
// for one: import { init, initials } from 'qorvane'; await init();
// No node built-ins. The module is fetched from qorvane_wasm.wasm beside
// this file, by the `new URL(…, import.meta.url)` that webpack, Vite and
// Parcel follow (they copy the file into the app); a bundler that does not
// (esbuild) needs the file copied beside its bundle, or init({ wasm }) with
// its URL, a Response or its bytes, or the entry 'qorvane/inline'.
import create from './qorvane_wasm.browser.mjs';
import makeApi from './api.mjs';

function locate() {
  if (!import.meta.url)
    throw new Error('qorvane: this bundle has no import.meta.url to find ' +
      "qorvane_wasm.wasm by (an IIFE?): import 'qorvane/inline', which holds " +
      'the module, or call init({ wasm }) with its URL, a Response or its bytes');
  return new URL('./qorvane_wasm.wasm', import.meta.url);
}

const qorvane = makeApi(create, locate);
export const {
  init, initials, code, match, matches, filter, parseDictionary, Dictionary,
  DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
} = qorvane;
export default qorvane;
