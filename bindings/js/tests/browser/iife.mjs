// An app bundled as an IIFE (a classic script, no import.meta): from
// qorvane/inline, which holds the module, or from qorvane, whose init()
// must then say how to find it.
import * as inline from 'qorvane/inline';
import * as plain from 'qorvane';
import { cases } from './cases.mjs';

const q = new URLSearchParams(location.search).get('entry') === 'inline' ? inline : plain;
cases(q).then(
  (results) => { document.body.dataset.result = JSON.stringify(results); },
  (error) => { document.body.dataset.result = `error: ${error.message}`; });
