// qorvane with the WebAssembly module inside (base64), as CommonJS for a
// browser bundle: const qorvane = require('qorvane/inline'), and what a
// bundler's `require('qorvane')` gets for a browser.
'use strict';
module.exports = require('./api.js')(require('./qorvane_wasm.inline.cjs'), null);
