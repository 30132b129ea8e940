// A CommonJS app that requires the package, bundled for a browser.
const q = require('qorvane');
const { cases } = require('./cases.mjs');

cases(q).then(
  (results) => { document.body.dataset.result = JSON.stringify(results); },
  (error) => { document.body.dataset.result = `error: ${error.message}`; });
