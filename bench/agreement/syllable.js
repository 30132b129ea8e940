// A toneless syllable of a peer's or of a check list's as this project
// spells it: upper case, ü as V, but lüe and nüe as LUE and NUE (after l
// and n, ue can only stand for üe, and this project codes 疟疾 NUEJI).
'use strict';
const norm = (s) => s.toUpperCase().replace(/Ü|U:/g, 'V').replace(/^([LN])VE$/, '$1UE');
// Syllables joined, as a whole-syllable code.
const join = (array) => array.map(norm).join('');
module.exports = { norm, join };
