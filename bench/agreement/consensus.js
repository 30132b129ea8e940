// node consensus.js PEERS_DIR PINYINCODE CORPUS TEXT_FILE
// Per hanzi (U+4E00-U+9FA5), whole toneless syllables: where pinyin-pro and
// @napi-rs/pinyin (segmenter 'phrase') give the same reading, the share on
// which this project's phrase mode gives it too, and the twenty most
// frequent disagreements with that consensus (character, our reading, the
// peers' reading, count, commonest context), for a person to judge; and the
// same share on initials alone, where the peers' initials agree.
//
// The phrase mode's syllable of each hanzi comes from pinyincode: each line
// is coded in context (--readings phrases --options 3: whole syllables, "?"
// for a hanzi without a reading) and the joined code is split back into one
// syllable a hanzi, each hanzi's syllable one of its readings (--readings
// all --options 1). Both peers code each run of hanzi on its own, as the
// non-hanzi between runs break phrases for all three.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const [, , peers, coder, corpus, file] = process.argv;
const pro = require(path.resolve(peers, 'node_modules/pinyin-pro'));
const napi = require(path.resolve(peers, 'node_modules/@napi-rs/pinyin'));

const isHanzi = (c) => c >= '\u4e00' && c <= '\u9fa5';
const runsOf = (line) => line.split(/[^\u4e00-\u9fa5]+/).filter((r) => r !== '');
const lines = fs.readFileSync(file, 'utf8').split('\n')
  .map((line) => runsOf(line).join(' ')).filter((line) => line !== '');
const run = (args, input) =>
  execFileSync(coder, args, { input: input.join('\n') + '\n', maxBuffer: 1 << 30 })
    .toString().split('\n');

// One syllable, as all three are compared.
const { norm } = require('./syllable');

const ours = run(['--readings', 'phrases', '--options', '3'], lines);
const chars = [...new Set(lines.join('').replace(/ /g, ''))];
const readingsOf = new Map();
run(['--readings', 'all', '--options', '1'], chars).forEach((r, i) => {
  if (i < chars.length) readingsOf.set(chars[i], r === '' ? ['?'] : [...new Set(r.split(','))]);
});

// Every syllable that some hanzi has, for the phrases whose reading of a
// hanzi is none of its own readings (被 read PI in 时被发送).
const inventory = [...new Set([...readingsOf.values()].flat())].filter((r) => r !== '?');
let outside = 0;

// Splits the joined code of a run of hanzi into a syllable each, or null:
// each hanzi's own readings first; failing that, any syllable for a hanzi,
// its own readings still tried first.
function split(run, code) {
  const attempt = (any) => {
    const out = [];
    const failed = new Set();
    const go = (k, at) => {
      if (k === run.length) return at === code.length;
      if (failed.has(k * 100000 + at)) return false;
      const own = readingsOf.get(run[k]);
      for (const r of any ? own.concat(inventory) : own) {
        if (code.startsWith(r, at)) {
          out.push(r);
          if (go(k + 1, at + r.length)) return true;
          out.pop();
        }
      }
      failed.add(k * 100000 + at);
      return false;
    };
    return go(0, 0) ? out : null;
  };
  const plain = attempt(false);
  if (plain) return plain;
  const any = attempt(true);
  if (any) any.forEach((r, k) => { outside += !readingsOf.get(run[k]).includes(r); });
  return any;
}

let hanzi = 0, skipped = 0, consensus = 0, agree = 0, proAgree = 0, napiAgree = 0;
let initialConsensus = 0, initialAgree = 0;
const disagreements = new Map();
lines.forEach((line, i) => {
  const runs = line.split(' ');
  // With option 1 and without 4, the spaces between runs give no code.
  const mine = split(runs.join(''), (ours[i] || '').trim());
  if (!mine) {
    skipped += runs.join('').length;
    return;
  }
  let at = 0;
  for (const r of runs) {
    const chars = Array.from(r);
    const mineRun = mine.slice(at, at + chars.length);
    at += chars.length;
    const p = pro.pinyin(r, { toneType: 'none', type: 'array' });
    const n = napi.pinyin(r, { style: 0, segment: true, segmenter: 'phrase' });
    if (p.length !== chars.length || n.length !== chars.length) {
      skipped += chars.length;
      continue;
    }
    chars.forEach((c, k) => {
      const [m, a, b] = [mineRun[k], norm(p[k]), norm(n[k])];
      ++hanzi;
      proAgree += m === a;
      napiAgree += m === b;
      if (a[0] === b[0]) {
        ++initialConsensus;
        initialAgree += m[0] === a[0];
      }
      if (a !== b) return;
      ++consensus;
      if (m === a) {
        ++agree;
        return;
      }
      const key = `${c}\t${m}\t${a}`;
      const d = disagreements.get(key) || { key, count: 0, contexts: new Map() };
      d.count += 1;
      const context = chars.slice(Math.max(0, k - 2), k + 3).join('');
      d.contexts.set(context, (d.contexts.get(context) || 0) + 1);
      disagreements.set(key, d);
    });
  }
});
const pct = (n, of) => (100 * n / of).toFixed(2) + '%';
console.log(`\n== ${corpus}, whole syllables: ${hanzi} hanzi compared, ${skipped} hanzi skipped`);
console.log(`${outside} hanzi read by a phrase in none of their own readings (--readings all)`);
console.log(`phrase mode agrees with pinyin-pro on ${proAgree} (${pct(proAgree, hanzi)}), ` +
  `with @napi-rs/pinyin on ${napiAgree} (${pct(napiAgree, hanzi)})`);
console.log(`the two peers agree on ${consensus} (${pct(consensus, hanzi)}); ` +
  `the phrase mode agrees with that consensus on ${agree} (${pct(agree, consensus)})`);
console.log(`on initials, the two peers agree on ${initialConsensus} ` +
  `(${pct(initialConsensus, hanzi)}); the phrase mode agrees with that consensus on ` +
  `${initialAgree} (${pct(initialAgree, initialConsensus)})`);
console.log('most frequent disagreements with the consensus ' +
  '(character, ours, peers, count, commonest context):');
[...disagreements.values()].sort((x, y) => y.count - x.count).slice(0, 20).forEach((d) => {
  const [context, n] = [...d.contexts.entries()].sort((x, y) => y[1] - x[1])[0];
  console.log(`  ${d.key}\t${d.count}\t${context} (${n})`);
});
