// node compare.js PINYIN_PRO_DIR AGREEMENT_CODES CORPUS TEXT_FILE
// Per hanzi (U+4E00-U+9FA5), the share on which the upper-case initial of
// this project's legacy and phrase (or names) codes agrees with pinyin-pro's,
// and the twenty most frequent disagreements of the phrase (names) mode.
'use strict';
const fs = require('fs');
const { execFileSync } = require('child_process');
const [, , proDir, coder, corpus, file] = process.argv;
const { pinyin } = require(proDir);

const isHanzi = (c) => c >= '\u4e00' && c <= '\u9fa5';
const names = corpus === 'names';
// Every character but a hanzi becomes a space, which breaks phrases as the
// character itself would and gives exactly one byte of code.
const lines = fs.readFileSync(file, 'utf8').split('\n')
  .map((line) => Array.from(line, (c) => (isHanzi(c) ? c : ' ')).join('').trim())
  .filter((line) => line !== '');
const ours = execFileSync(coder, { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 })
  .toString().split('\n');

let hanzi = 0, legacyAgree = 0, modeAgree = 0, skipped = 0;
const disagreements = new Map();
lines.forEach((line, i) => {
  const [legacy, phrases, namesCode] = (ours[i] || '').split('\t');
  const mode = names ? namesCode : phrases;
  const chars = Array.from(line);
  if (!legacy || legacy.length !== chars.length || mode.length !== chars.length) {
    ++skipped;
    return;
  }
  const theirs = pinyin(line, {
    pattern: 'first', toneType: 'none', type: 'array', surname: names ? 'head' : 'off',
  });
  if (theirs.length !== chars.length) {
    ++skipped;
    return;
  }
  chars.forEach((c, k) => {
    if (!isHanzi(c)) return;
    const their = theirs[k].toUpperCase();
    ++hanzi;
    if (legacy[k] === their) ++legacyAgree;
    if (mode[k] === their) {
      ++modeAgree;
      return;
    }
    // The disagreement with the character in its two neighbours' company.
    const key = `${c} ${mode[k]}/${their} (${chars.slice(Math.max(0, k - 1), k + 2).join('')})`;
    const byChar = disagreements.get(c) || { count: 0, ours: mode[k], theirs: their, example: key };
    byChar.count += 1;
    disagreements.set(c, byChar);
  });
});
const pct = (n) => (100 * n / hanzi).toFixed(2) + '%';
console.log(`\n== ${corpus}: ${lines.length} lines, ${hanzi} hanzi, ${skipped} lines skipped`);
console.log(`legacy agrees on ${legacyAgree} (${pct(legacyAgree)}); ` +
  `${names ? 'names' : 'phrase'} mode on ${modeAgree} (${pct(modeAgree)})`);
console.log(`most frequent disagreements of the ${names ? 'names' : 'phrase'} mode (ours/pinyin-pro):`);
[...disagreements.values()].sort((a, b) => b.count - a.count).slice(0, 20)
  .forEach((d) => console.log(`  ${d.count}\t${d.example}`));
