// node review_words.js PEERS_DIR PINYINCODE WORDS OUT_FILE
// WORDS: a word and its weight a line. Writes to OUT_FILE each word that the
// phrase mode (pinyincode --readings phrases --options 1) reads otherwise
// than pinyin-pro and @napi-rs/pinyin (phrase segmenter), where the two
// agree: word, weight, ours, theirs. Prints how many there are.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const [, , peers, coder, wordsFile, outFile] = process.argv;
const pro = require(path.resolve(peers, 'node_modules/pinyin-pro'));
const napi = require(path.resolve(peers, 'node_modules/@napi-rs/pinyin'));
const { join } = require('./syllable');
const lines = fs.readFileSync(wordsFile, 'utf8').trim().split('\n').map((l) => l.split('\t'));
const ours = execFileSync(coder, ['--readings', 'phrases', '--options', '1'], {
  input: lines.map((l) => l[0]).join('\n') + '\n',
  maxBuffer: 1 << 28,
}).toString().split('\n');
const out = [];
lines.forEach(([word, weight], i) => {
  const theirs = join(pro.pinyin(word, { toneType: 'none', type: 'array' }));
  const napis = join(napi.pinyin(word, { style: 0, segment: true, segmenter: 'phrase' }));
  if (theirs === napis && ours[i] !== theirs) out.push(`${word}\t${weight}\t${ours[i]}\t${theirs}`);
});
fs.writeFileSync(outFile, out.join('\n') + '\n');
console.log(`${lines.length} words; the phrase mode reads ${out.length} otherwise than both peers: ${outFile}`);
