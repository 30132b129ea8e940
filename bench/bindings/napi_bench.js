// The rows of c_interface_bench with @napi-rs/pinyin in node, for
// bench/bindings/alternate.sh:
//
//   node napi_bench.js PEERS_DIR REAL_TEXT NAMES [REPETITIONS]
//
// PEERS_DIR holds node_modules/@napi-rs/pinyin (installed for measuring
// only). Each row calls pinyinString, its fastest form, which returns one
// string: FirstLetter for initials, Plain for syllables, the 'phrase'
// segmenter for phrase initials. Prints a line per row: name, median ms.
'use strict';
const fs = require('fs');
const path = require('path');

const [peers, realText, namesFile, repetitionsArg] = process.argv.slice(2);
const napi = require(path.resolve(peers, 'node_modules/@napi-rs/pinyin'));
const repetitions = Number(repetitionsArg || 5);
const text = fs.readFileSync(realText, 'utf8');
const lines = text.split('\n');
if (lines.length && lines[lines.length - 1] === '') lines.pop();
const names = fs.readFileSync(namesFile, 'utf8').split('\n');
names.pop();

const FirstLetter = 4, Plain = 0;
let sink = 0;
const code = (t, o) => { sink += napi.pinyinString(t, o).length; };
const initials = { style: FirstLetter, separator: '' };
const syllables = { style: Plain, separator: '' };
const phrases = { style: FirstLetter, separator: '', segment: true, segmenter: 'phrase' };
const rows = [
  ['names initials', () => names.forEach((n) => code(n, initials))],
  ['names syllables', () => names.forEach((n) => code(n, syllables))],
  ['lines initials', () => lines.forEach((l) => code(l, initials))],
  ['lines syllables', () => lines.forEach((l) => code(l, syllables))],
  ['text initials', () => code(text, initials)],
  ['text syllables', () => code(text, syllables)],
  ['text phrase initials', () => code(text, phrases)],
];
for (const [name, job] of rows) {
  job();
  const times = [];
  for (let i = 0; i < repetitions; ++i) {
    const start = process.hrtime.bigint();
    job();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  console.log(`${name}\t${times[times.length >> 1].toFixed(2)}`);
}
if (sink === 0) process.exit(1);
