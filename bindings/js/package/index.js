// qorvane for CommonJS in node: const qorvane = require('qorvane');
// await qorvane.init(); qorvane.initials('中国') gives 'ZG'.
// The module's bytes are read from the file beside this one.
'use strict';
const fs = require('fs');
const path = require('path');

module.exports = require('./api.js')(require('./qorvane_wasm.cjs'),
  () => fs.readFileSync(path.join(__dirname, 'qorvane_wasm.wasm')),
  (url) => fs.readFileSync(url));
