// qorvane for CommonJS: const qorvane = require('qorvane');
// await qorvane.init(); qorvane.initials('中国') gives 'ZG'.
'use strict';
const createModule = require('./qorvane_wasm.cjs');

// In node the module's bytes are read from the file beside this one; a
// browser (through a bundler) fetches them.
function load(overrides) {
  if (typeof process === 'object' && process.versions && process.versions.node) {
    const fs = require('fs');
    const path = require('path');
    return createModule({
      ...overrides,
      wasmBinary: fs.readFileSync(path.join(__dirname, 'qorvane_wasm.wasm')),
    });
  }
  return createModule(overrides);
}

module.exports = require('./api.js')(load);
