// qorvane as an ES module: import { init, initials } from 'qorvane';
// await init(); initials('中国') gives 'ZG'.
import createModule from './qorvane_wasm.mjs';
import makeApi from './api.mjs';

// In node the module's bytes are read from the file beside this one, by
// the CommonJS glue (emscripten's ES module glue wants __dirname there); a
// browser fetches them from there.
async function load(overrides) {
  if (typeof process === 'object' && process.versions && process.versions.node) {
    const { readFileSync } = await import('node:fs');
    const { createRequire } = await import('node:module');
    const createNodeModule = createRequire(import.meta.url)('./qorvane_wasm.cjs');
    return createNodeModule({
      ...overrides,
      wasmBinary: readFileSync(new URL('./qorvane_wasm.wasm', import.meta.url)),
    });
  }
  return createModule(overrides);
}

const qorvane = makeApi(load);
export const {
  init, initials, code, match, matches, filter, parseDictionary, Dictionary,
  DictionaryError, FULL_SYLLABLE, MARK_UNKNOWN, KEEP_ALL,
} = qorvane;
export default qorvane;
