// qorvane as an ES module in node: import { init, initials } from 'qorvane';
// await init(); initials('中国') gives 'ZG'. The module's bytes are read
// from the file beside this one, by the CommonJS glue (emscripten's ES
// module glue wants __dirname in node).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import makeApi from './api.mjs';

const create = createRequire(import.meta.url)('./qorvane_wasm.cjs');
const qorvane = makeApi(create,
  () => readFileSync(new URL('./qorvane_wasm.wasm', import.meta.url)), readFileSync);
export const {
  init, initials, code, match, matches, filter, parseDictionary, Dictionary,
  DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
} = qorvane;
export default qorvane;
