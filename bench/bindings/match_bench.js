// One library's search rows in node, for bench/bindings/match_alternate.sh:
//
//   node match_bench.js LIBRARY PACKAGE_DIR PEERS_DIR WORDS [REPETITIONS]
//
// LIBRARY is qorvane (the npm package of PACKAGE_DIR) or pinyin-pro (its
// match, from PEERS_DIR/node_modules, for measuring only). For each of the
// queries of match_bench (the C interface's side), every text is matched
// in its own call; the package also filters the whole array in one call.
// Prints a line per row: name, median ms, how many texts matched.
'use strict';
const fs = require('fs');
const path = require('path');

const [library, packageDir, peers, wordsFile, repetitionsArg] = process.argv.slice(2);
const repetitions = Number(repetitionsArg || 5);
const texts = fs.readFileSync(wordsFile, 'utf8').split('\n');
texts.pop();

const queries = [
  ['initials', 'zgr'],
  ['syllables', 'zhongguoren'],
  ['mixed', 'zgren'],
  ['typed', 'zhongguore'],
];

function median(job) {
  job();
  const times = [];
  let result;
  for (let i = 0; i < repetitions; ++i) {
    const start = process.hrtime.bigint();
    result = job();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return [times[Math.floor(times.length / 2)], result];
}

function each(match) {
  return () => {
    let matched = 0;
    for (const text of texts) if (match(text)) ++matched;
    return matched;
  };
}

async function main() {
  const rows = {};
  if (library === 'qorvane') {
    const q = require(path.resolve(packageDir));
    await q.init();
    for (const [kind, query] of queries) {
      rows[kind] = each((t) => q.match(t, query));
      rows[`${kind} (yes or no)`] = each((t) => q.matches(t, query));
      rows[`${kind} (filter)`] = () => q.filter(texts, query).length;
    }
  } else {
    const { match } = require(path.resolve(peers, 'node_modules/pinyin-pro'));
    for (const [kind, query] of queries) rows[kind] = each((t) => match(t, query));
  }
  for (const [row, job] of Object.entries(rows)) {
    const [ms, matched] = median(job);
    console.log(`${row}\t${ms.toFixed(2)}\t${matched}`);
  }
}

main();
