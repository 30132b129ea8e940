/** The pinyin code of Chinese text: 中国 gives ZG. */

/** The reading modes: the legacy code, each character on its own (the
 * default); phrases; personal names; every reading, comma-joined. */
export type Readings = 'legacy' | 'phrases' | 'names' | 'all';

export interface InitialsOptions {
  readings?: Readings;
  /** A user's dictionary, read before the built-in phrases (not with 'legacy'). */
  dictionary?: Dictionary;
}

export interface CodeOptions extends InitialsOptions {
  /** FULL_SYLLABLE, MARK_UNKNOWN and KEEP_ALL, combined with |. */
  options?: number;
  /** The most bytes of the code in GBK; Infinity (the default) for no limit. */
  maxLen?: number;
}

/** Whole syllables (ZHONGGUO), not initials. */
export declare const FULL_SYLLABLE: 1;
/** "?" for a character without a reading. */
export declare const MARK_UNKNOWN: 2;
/** Keep one-byte and full-width punctuation. */
export declare const KEEP_ALL: 4;

/** A fetch() Response, as init() reads it. Written out rather than named,
 * so that a project whose lib has no DOM (node with lib: ["es2020"]) still
 * compiles these types. */
export interface ResponseLike {
  readonly ok: boolean;
  readonly status: number;
  readonly url: string;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** A URL object (the DOM's or node's). */
export interface UrlLike {
  readonly href: string;
  readonly protocol: string;
}

/** Where init() finds the WebAssembly module (qorvane_wasm.wasm): its URL
 * (or its string), a Response (or its promise), its bytes, or the module
 * compiled by WebAssembly.compile(). */
export type WasmSource = string | UrlLike | ResponseLike | PromiseLike<ResponseLike> |
  ArrayBuffer | ArrayBufferView | { readonly [Symbol.toStringTag]: 'WebAssembly.Module' };

export interface InitOptions {
  /** By default node reads the file beside the package, and a browser
   * fetches it from beside the package's entry (new URL(…, import.meta.url));
   * 'qorvane/inline' holds it and needs none. */
  wasm?: WasmSource;
}

/** Loads the WebAssembly module; await it once before any other call. A
 * failed load (a wrong URL) may be tried again with other options. */
export declare function init(options?: InitOptions): Promise<void>;

/** The initials code, as the window's "转换" gives it: 中国abc 123 gives ZGabc 123. */
export declare function initials(text: string, options?: InitialsOptions): string;
export declare function initials(texts: readonly string[], options?: InitialsOptions): string[];

/** The pinyin code under the option bits, cut to maxLen bytes. */
export declare function code(text: string, options?: CodeOptions): string;
export declare function code(texts: readonly string[], options?: CodeOptions): string[];

export interface MatchOptions {
  /** The match starts at the text's first hanzi, letter or digit, not anywhere. */
  start?: boolean;
}

/** Where a query of pinyin initials, whole syllables or both first matches
 * text, by any reading of each hanzi, the last one also by a prefix:
 * [begin, end) as string indices, or null. match('北京烤鸭', 'jky') gives
 * [1, 4]. The query is ASCII letters, digits, spaces and apostrophes; any
 * other character is an Error naming its index. */
export declare function match(text: string, query: string,
  options?: MatchOptions): [number, number] | null;

/** Whether query matches text: match(...) !== null, without finding where. */
export declare function matches(text: string, query: string, options?: MatchOptions): boolean;

/** The texts that query matches, in their order. */
export declare function filter(texts: readonly string[], query: string,
  options?: MatchOptions): string[];

/** A user's dictionary: a line per phrase, the phrase, a tab, its syllables. */
export declare function parseDictionary(text: string): Dictionary;

export declare class Dictionary {
  private constructor();
  /** Gives its memory back now rather than when it is collected. */
  dispose(): void;
}

/** A bad line of a dictionary: line counts from 1. */
export declare class DictionaryError extends Error {
  readonly line: number;
}

declare const qorvane: {
  init: typeof init;
  initials: typeof initials;
  code: typeof code;
  match: typeof match;
  matches: typeof matches;
  filter: typeof filter;
  parseDictionary: typeof parseDictionary;
  Dictionary: typeof Dictionary;
  DictionaryError: typeof DictionaryError;
  FULL_SYLLABLE: typeof FULL_SYLLABLE;
  MARK_UNKNOWN: typeof MARK_UNKNOWN;
  KEEP_ALL: typeof KEEP_ALL;
};
export default qorvane;
