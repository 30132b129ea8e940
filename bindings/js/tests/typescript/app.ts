// A TypeScript program over the package, compiled by tsc as CommonJS with
// and without esModuleInterop: the default import, the named ones and the
// namespace all reach the same functions, and the types hold what they
// return.
import qorvane from 'qorvane';
import { init, initials, match, FULL_SYLLABLE, type Readings } from 'qorvane';
import * as all from 'qorvane';

async function main(): Promise<void> {
  await init();
  const readings: Readings = 'phrases';
  const one: string = qorvane.initials('中国银行', { readings });
  const many: string[] = initials(['北京', '上海']);
  const span: [number, number] | null = match('北京烤鸭', 'jky');
  const whole: string = all.code('重庆', { options: FULL_SYLLABLE, readings });
  // console through globalThis: a lib without the DOM declares no console.
  (globalThis as any).console.log([one, many.join(' '), JSON.stringify(span), whole].join('|'));
}
// The ways init() takes the module, type-checked only (node reads its own).
export function elsewhere(bytes: Uint8Array, url: string): Promise<void>[] {
  return [init({ wasm: bytes }), init({ wasm: url }), init({ wasm: bytes.buffer })];
}
main();
