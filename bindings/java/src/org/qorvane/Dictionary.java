package org.qorvane;

import java.util.function.LongFunction;

/**
 * A user's own phrases and their readings, read before the built-in ones in
 * the PHRASES, NAMES and ALL modes. The text has a line per phrase: the
 * phrase, a tab, its syllables separated by spaces, with or without tones
 * ({@code zhong qing}, {@code zhong4 qing4} or {@code zhòng qìng}; ü as ü, v
 * or u:); "#" starts a comment, and a byte-order mark at the start is
 * skipped. A phrase given twice takes its last line.
 *
 * <p>Parsed once, it may be used by many threads at once. close() frees it
 * (a use after that is an IllegalStateException); one left unclosed is
 * freed when it is collected.
 */
public final class Dictionary implements AutoCloseable {
  private final NativeHandle handle;

  /**
   * Parses text.
   *
   * @throws DictionaryException naming the first bad line
   */
  public Dictionary(String text) {
    handle = new NativeHandle(this, Native.newDictionary(text),
                              Native::freeDictionary, "the dictionary");
  }

  /** Frees the dictionary; closing it again does nothing. */
  @Override
  public void close() {
    handle.close();
  }

  /** call(the native dictionary, or 0 for none), the dictionary kept open. */
  static <T> T use(Dictionary dictionary, LongFunction<T> call) {
    return dictionary == null ? call.apply(0) : dictionary.handle.use(call);
  }
}
