// node check_accuracy.js PEERS_DIR PINYINCODE LIST OUT_FILE [MODE]
// Scores whole-word readings on the hand-made list (polyphone_check.txt):
// this project's phrase mode (pinyincode --readings phrases --options 1),
// pinyin-pro's default mode (its phrase dictionary) and @napi-rs/pinyin with
// contextual segmentation, each normalised to upper-case syllables joined
// with ü as V, but lüe and nüe as LUE and NUE, as this project spells them
// (after l and n, ue can only be üe). A word counts as right only when its
// whole syllable sequence is. Prints the figures and the first wrong words of each coder; writes
// every wrong word to OUT_FILE.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const [, , peers, coder, listFile, outFile, mode = 'phrases'] = process.argv;
// A list of personal names is read by the names mode, and by pinyin-pro
// with its surname mode, which reads the first hanzi as a surname.
const names = mode === 'names';
const pro = require(path.resolve(peers, 'node_modules/pinyin-pro'));
const napi = require(path.resolve(peers, 'node_modules/@napi-rs/pinyin'));
const version = (p) =>
  JSON.parse(fs.readFileSync(path.join(peers, 'node_modules', p, 'package.json'))).version;

// The list: word, syllables, source; "# ==" lines name the groups.
const words = [];
let group = '';
for (const line of fs.readFileSync(listFile, 'utf8').split('\n')) {
  const heading = line.match(/^# == (.*?)(?: \(\d+\))?$/);
  if (heading) group = heading[1];
  if (line === '' || line.startsWith('#')) continue;
  const [word, syllables, source] = line.split('\t');
  words.push({ word, syllables, source, group });
}
// The peers' and the list's syllables are normalised one by one.
const { join } = require('./syllable');

const ours = execFileSync(coder, ['--readings', mode, '--options', '1'], {
  input: words.map((w) => w.word).join('\n') + '\n',
}).toString().split('\n');
if (ours.length < words.length) throw new Error('pinyincode gave fewer lines than words');

const coders = [
  { name: `qorvane ${mode}`, code: (w, i) => ours[i].trim() },
  {
    name: `pinyin-pro ${version('pinyin-pro')}${names ? ' (surname head)' : ''}`,
    code: (w) => join(pro.pinyin(w, {
      toneType: 'none', type: 'array', ...(names ? { surname: 'head' } : {}),
    })),
  },
  {
    name: `@napi-rs/pinyin ${version('@napi-rs/pinyin')} (segmenter phrase)`,
    code: (w) => join(napi.pinyin(w, { style: 0, segment: true, segmenter: 'phrase' })),
  },
  {
    name: `@napi-rs/pinyin ${version('@napi-rs/pinyin')} (segmenter jieba)`,
    code: (w) => join(napi.pinyin(w, { style: 0, segment: true, segmenter: 'jieba' })),
  },
];

const groups = [...new Set(words.map((w) => w.group))];
// APART_LISTS (word lists joined by ':'): the lists written after a
// held-out list by the same hand; the figures are given again on the
// entries that hold none of their words, which those lists cannot have
// decided.
const apartWords = (process.env.APART_LISTS || '').split(':').filter(Boolean)
  .flatMap((f) => fs.readFileSync(f, 'utf8').split('\n'))
  .filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')[0]);
const apart = words.map((w) => !apartWords.some((a) => w.word.includes(a)));
const pct = (n, of) => (100 * n / of).toFixed(1) + '%';
const report = [];
console.log(`${words.length} words of ${path.basename(listFile)}; ` +
  groups.map((g) => `${words.filter((w) => w.group === g).length} ${g}`).join('; '));
for (const c of coders) {
  const wrong = [];
  const byGroup = new Map(groups.map((g) => [g, 0]));
  words.forEach((w, i) => {
    const expected = join(w.syllables.split(' '));
    const got = c.code(w.word, i);
    if (got === expected) byGroup.set(w.group, byGroup.get(w.group) + 1);
    else wrong.push(`${w.word}\t${got}\t${expected}\t${w.source}`);
  });
  const right = words.length - wrong.length;
  console.log(`\n${c.name}: ${right} of ${words.length} right (${pct(right, words.length)})`);
  if (apartWords.length) {
    const of = apart.filter(Boolean).length;
    const ok = words.filter((w, i) => apart[i] &&
      c.code(w.word, i) === join(w.syllables.split(' '))).length;
    console.log(`  of the ${of} that hold no word of APART_LISTS: ${ok} (${pct(ok, of)})`);
  }
  for (const g of groups) {
    const of = words.filter((w) => w.group === g).length;
    console.log(`  ${g}: ${byGroup.get(g)} of ${of} (${pct(byGroup.get(g), of)})`);
  }
  // QUIET=1 (the held-out lists): the figures only, so that no one tunes
  // on what a held-out list shows.
  if (!process.env.QUIET) {
    console.log(`  wrong (word, given, expected, source), first 12 of ${wrong.length}:`);
    wrong.slice(0, 12).forEach((line) => console.log(`    ${line}`));
  }
  report.push(`== ${c.name}: ${wrong.length} wrong (word, given, expected, source)`, ...wrong, '');
}
fs.writeFileSync(outFile, report.join('\n'));
console.log(`\nevery wrong word: ${outFile}`);
