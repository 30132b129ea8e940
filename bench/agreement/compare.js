// node compare.js PINYIN_PRO_DIR AGREEMENT_CODES CORPUS TEXT_FILE
// Per hanzi (U+4E00-U+9FA5), the share on which the upper-case initial of
// this project's legacy and phrase (or names) codes agrees with pinyin-pro's,
// and the twenty most frequent disagreements of the phrase (names) mode.
'use strict';
const fs = require('fs');
const { execFileSync } = require('child_process');
const [, , proDir, coder, corpus, file] = process.argv;
const { pinyin, polyphonic } = require(proDir);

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
// Polyphones, by pinyin-pro's list of readings: those with two initials.
let poly = 0, polyLegacy = 0, polyMode = 0;
const initialsOf = new Map();
const isPolyphone = (c) => {
  if (!initialsOf.has(c)) {
    const readings = polyphonic(c, { pattern: 'first', toneType: 'none', type: 'array' })[0] || [];
    initialsOf.set(c, new Set(readings.map((r) => r.toUpperCase())).size > 1);
  }
  return initialsOf.get(c);
};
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
    const polyphone = isPolyphone(c);
    poly += polyphone;
    if (legacy[k] === their) {
      ++legacyAgree;
      polyLegacy += polyphone;
    }
    if (mode[k] === their) {
      ++modeAgree;
      polyMode += polyphone;
      return;
    }
    // By character and both letters, with its most frequent context.
    const key = `${c} ${mode[k]}/${their}`;
    const d = disagreements.get(key) || { key, count: 0, contexts: new Map() };
    d.count += 1;
    const context = chars.slice(Math.max(0, k - 2), k + 3).join('').trim();
    d.contexts.set(context, (d.contexts.get(context) || 0) + 1);
    disagreements.set(key, d);
  });
});
const pct = (n, of) => (100 * n / of).toFixed(2) + '%';
const what = names ? 'names' : 'phrase';
console.log(`\n== ${corpus}: ${lines.length} lines, ${hanzi} hanzi, ${skipped} lines skipped`);
console.log(`all hanzi: legacy agrees on ${legacyAgree} (${pct(legacyAgree, hanzi)}), ` +
  `${what} mode on ${modeAgree} (${pct(modeAgree, hanzi)})`);
console.log(`${poly} polyphones: legacy agrees on ${polyLegacy} (${pct(polyLegacy, poly)}), ` +
  `${what} mode on ${polyMode} (${pct(polyMode, poly)})`);
console.log(`most frequent disagreements of the ${what} mode (ours/pinyin-pro, count, commonest context):`);
[...disagreements.values()].sort((a, b) => b.count - a.count).slice(0, 20).forEach((d) => {
  const [context, n] = [...d.contexts.entries()].sort((a, b) => b[1] - a[1])[0];
  console.log(`  ${d.key}\t${d.count}\t${context} (${n})`);
});
