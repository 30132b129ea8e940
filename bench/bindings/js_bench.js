// One library's rows in node, for bench/bindings/js_alternate.sh and (napi)
// bench/bindings/alternate.sh:
//
//   node js_bench.js LIBRARY PACKAGE_DIR PEERS_DIR REAL_TEXT NAMES [REPETITIONS]
//
// LIBRARY is qorvane (the npm package of PACKAGE_DIR), pinyin-pro or napi
// (@napi-rs/pinyin, its pinyinString, which returns one string), both from
// PEERS_DIR/node_modules, for measuring only.
// Initials and whole syllables of 100,000 names a call each, of the
// real-text mix a call a line, and of the mix in one call; in the legacy
// code (each character on its own) and in phrases. pinyin-pro reads
// phrases always; @napi-rs/pinyin reads them with its 'phrase' segmenter.
// Prints a line per row: name, median ms; and first the load time.
'use strict';
const fs = require('fs');
const path = require('path');

const [library, packageDir, peers, realText, namesFile, repetitionsArg] =
  process.argv.slice(2);
const repetitions = Number(repetitionsArg || 5);
const text = fs.readFileSync(realText, 'utf8');
const lines = text.split('\n');
if (lines.length && lines[lines.length - 1] === '') lines.pop();
const names = fs.readFileSync(namesFile, 'utf8').split('\n');
names.pop();

async function load() {
  const start = process.hrtime.bigint();
  let coders;
  if (library === 'qorvane') {
    const q = require(path.resolve(packageDir));
    await q.init();
    coders = {
      'initials': (t) => q.initials(t),
      'syllables': (t) => q.code(t, { options: q.FULL_SYLLABLE }),
      'phrase initials': (t) => q.initials(t, { readings: 'phrases' }),
      'phrase syllables': (t) => q.code(t, { options: q.FULL_SYLLABLE, readings: 'phrases' }),
    };
  } else if (library === 'pinyin-pro') {
    const { pinyin } = require(path.resolve(peers, 'node_modules/pinyin-pro'));
    const first = { pattern: 'first', toneType: 'none', separator: '' };
    const plain = { toneType: 'none', separator: '' };
    coders = {
      'phrase initials': (t) => pinyin(t, first),
      'phrase syllables': (t) => pinyin(t, plain),
    };
  } else if (library === 'napi') {
    const napi = require(path.resolve(peers, 'node_modules/@napi-rs/pinyin'));
    const FirstLetter = 4, Plain = 0;
    const o = (style, segment) => segment
      ? { style, separator: '', segment: true, segmenter: 'phrase' }
      : { style, separator: '' };
    const [i, s, pi, ps] = [o(FirstLetter), o(Plain), o(FirstLetter, true), o(Plain, true)];
    coders = {
      'initials': (t) => napi.pinyinString(t, i),
      'syllables': (t) => napi.pinyinString(t, s),
      'phrase initials': (t) => napi.pinyinString(t, pi),
      'phrase syllables': (t) => napi.pinyinString(t, ps),
    };
  } else {
    throw new Error(`unknown library ${library}`);
  }
  console.log(`load\t${(Number(process.hrtime.bigint() - start) / 1e6).toFixed(2)}`);
  return coders;
}

let sink = 0;
load().then((coders) => {
  for (const [kind, coder] of Object.entries(coders)) {
    const rows = [
      [`names ${kind}`, () => names.forEach((n) => { sink += coder(n).length; })],
      [`lines ${kind}`, () => lines.forEach((l) => { sink += coder(l).length; })],
      [`text ${kind}`, () => { sink += coder(text).length; }],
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
  }
  if (sink === 0) process.exit(1);
});
