// The same calls in node, whose results the browsers' must equal.
import * as q from 'qorvane';
import { cases } from './cases.mjs';

console.log(JSON.stringify(await cases(q)));
