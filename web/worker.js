// The page's worker: runs pinyincode in the WebAssembly module (whose glue,
// createQorvaneWeb, comes before this in the worker's source) on the bytes
// that the page sends, so that a large file never holds up the page.
// A message { id, args, input: Uint8Array } runs pinyincode with args on
// input; { id, search, input } searches the lines of input for the query
// search. Either is answered with { id, status, output: Uint8Array, errors }:
// status -1 when the module ran out of memory.
// Built without C++ exceptions, the module aborts a run that its memory
// cannot hold, with a RuntimeError; a new module is then made for the next
// run, and the page gets status -1, not the abort's words.
'use strict';
const load = () => createQorvaneWeb({ print() {}, printErr() {} });
let starting = load();
const encoder = new TextEncoder();

onmessage = async (event) => {
  const { id, args, search, input } = event.data;
  try {
    const module = await starting;
    const at = module._qorvane_web_input(input.length);
    if (!at && input.length) throw new Error('out of memory');
    module.HEAPU8.set(input, at);
    const bytes = encoder.encode(search === undefined
      ? args.map((arg) => arg + '\0').join('') : search);
    const bytesAt = module._malloc(bytes.length || 1);
    module.HEAPU8.set(bytes, bytesAt);
    const status = search === undefined
      ? module._qorvane_web_run(bytesAt, args.length)
      : module._qorvane_web_search(bytesAt, bytes.length);
    module._free(bytesAt);
    const outputAt = module._qorvane_web_output();
    const output = module.HEAPU8.slice(outputAt,
      outputAt + module._qorvane_web_output_size());
    const errors = module.UTF8ToString(module._qorvane_web_errors());
    postMessage({ id, status, output, errors }, [output.buffer]);
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError) starting = load();
    postMessage({ id, status: -1, output: new Uint8Array(0), errors: 'out of memory' });
  }
};
