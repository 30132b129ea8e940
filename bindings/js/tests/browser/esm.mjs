// An app that imports the package by its name, bundled as an ES module for
// a browser; the page's address says how init() finds the module.
import * as q from 'qorvane';
import { cases } from './cases.mjs';

const how = new URLSearchParams(location.search).get('wasm');
const wasm = '/assets/qorvane_wasm.wasm';
const sources = {
  default: () => undefined,
  url: () => wasm,
  URL: () => new URL(wasm, location.href),
  response: () => fetch(wasm),
  bytes: async () => new Uint8Array(await (await fetch(wasm)).arrayBuffer()),
  module: async () => WebAssembly.compile(await (await fetch(wasm)).arrayBuffer()),
  missing: () => '/assets/none.wasm',
};
(async () => cases(q, { wasm: await sources[how]() }))().then(
  (results) => { document.body.dataset.result = JSON.stringify(results); },
  (error) => { document.body.dataset.result = `error: ${error.message}`; });
