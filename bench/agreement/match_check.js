// The search agreement check of match_check.sh, in two steps:
//
//   node match_check.js queries PINYIN_PRO TEXTS > PAIRS
//     writes "text<TAB>query<TAB>kind<TAB>pinyin-pro's span" lines: for each
//     text, queries made from pinyin-pro's reading of it (its initials, its
//     whole syllables, the first syllable whole and the rest as initials,
//     the initials of all but the first hanzi, and the whole syllables with
//     the last one cut short), and where
//     pinyin-pro's match({continuous: true, v: true}) finds them;
//   node match_check.js compare PAIRS OURS
//     compares them with match_pairs's spans, line for line, and prints
//     the agreement by kind and the texts where the two differ.
'use strict';
const fs = require('fs');
const lines = (file) => fs.readFileSync(file, 'utf8').split('\n').filter(Boolean);

function span(indices, text) {
  if (!indices) return '-';
  // pinyin-pro counts UTF-16 units, as match_pairs counts code points: the
  // texts are BMP hanzi, where the two are the same.
  return `${indices[0]} ${indices[indices.length - 1] + 1}`;
}

if (process.argv[2] === 'queries') {
  const { pinyin, match } = require(process.argv[3]);
  for (const text of lines(process.argv[4])) {
    const syllables = pinyin(text, { toneType: 'none', type: 'array', v: true });
    if (syllables.some((s) => !/^[a-z]+$/.test(s))) continue;
    const queries = {
      initials: syllables.map((s) => s[0]).join(''),
      syllables: syllables.join(''),
      mixed: syllables[0] + syllables.slice(1).map((s) => s[0]).join(''),
    };
    // a run inside the text: the initials of all but its first hanzi
    if (syllables.length > 2)
      queries.inner = syllables.slice(1).map((s) => s[0]).join('');
    const last = syllables[syllables.length - 1];
    if (last.length > 1)
      queries.typed = syllables.slice(0, -1).join('') + last.slice(0, -1);
    for (const [kind, query] of Object.entries(queries))
      console.log([text, query, kind,
        span(match(text, query, { continuous: true, v: true }), text)].join('\t'));
  }
} else {
  const pairs = lines(process.argv[3]).map((l) => l.split('\t'));
  const ours = lines(process.argv[4]);
  const byKind = {};
  const differ = [];
  pairs.forEach(([text, query, kind, theirs], i) => {
    const k = (byKind[kind] ??= { all: 0, same: 0, onlyOurs: 0, onlyTheirs: 0, spans: 0 });
    ++k.all;
    if (ours[i] === theirs) { ++k.same; return; }
    if (theirs === '-') ++k.onlyOurs;
    else if (ours[i] === '-') ++k.onlyTheirs;
    else ++k.spans;
    differ.push(`${kind}\t${text}\t${query}\tours ${ours[i]}\tpinyin-pro ${theirs}`);
  });
  console.log('| query | pairs | same | only this library matches | only pinyin-pro matches | both, other span |');
  console.log('|---|---:|---:|---:|---:|---:|');
  for (const [kind, k] of Object.entries(byKind))
    console.log(`| ${kind} | ${k.all} | ${k.same} (${(100 * k.same / k.all).toFixed(2)}%) | ${k.onlyOurs} | ${k.onlyTheirs} | ${k.spans} |`);
  console.log('\nWhere they differ:');
  for (const line of differ) console.log(line);
}
