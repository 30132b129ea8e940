// What a call into the npm package costs beside what it codes, in the
// phrase mode: 100,000 calls on the one-letter text "a" (the call alone,
// its text written into the module and its code read back), then the same
// number on the names, each pinned to one CPU by the caller:
//
//   taskset -c 3 node js_call_floor.js PACKAGE_DIR NAMES
//
// NAMES is the names file that c_interface_bench writes. Prints a line
// per row: name, median ms of five runs.
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [packageDir, namesFile] = process.argv.slice(2);
  const q = require(path.resolve(packageDir));
  await q.init();
  const names = fs.readFileSync(namesFile, 'utf8').split('\n');
  names.pop();
  const letters = names.map(() => 'a');
  const syllables = { options: q.FULL_SYLLABLE, readings: 'phrases' };
  const initials = { readings: 'phrases' };
  const rows = {
    'calls on "a", phrase syllables': () => { for (const t of letters) q.code(t, syllables); },
    'calls on "a", phrase initials': () => { for (const t of letters) q.initials(t, initials); },
    'names, phrase syllables': () => { for (const t of names) q.code(t, syllables); },
    'names, phrase initials': () => { for (const t of names) q.initials(t, initials); },
  };
  for (const [row, job] of Object.entries(rows)) {
    job();
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const start = process.hrtime.bigint();
      job();
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    console.log(`${row}\t${times[2].toFixed(1)}`);
  }
}

main();
