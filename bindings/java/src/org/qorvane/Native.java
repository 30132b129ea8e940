package org.qorvane;

/**
 * The functions of the JNI library libqorvane_jni, over the C interface
 * {@code <qorvane/qorvane_c.h>}. Texts cross as Java strings, which the JNI
 * library converts between UTF-16 and UTF-8 itself. It throws
 * IllegalArgumentException for a text with a lone surrogate or a bad query,
 * naming the index, and DictionaryException for a bad dictionary.
 */
final class Native {
  static {
    // Found on java.library.path, which the JVM begins with LD_LIBRARY_PATH.
    System.loadLibrary("qorvane_jni");
  }

  private Native() {}

  /** The initials code of text, or its pinyin code under options and maxLen. */
  static native String code(String text, boolean initials, int options,
                            int maxLen, int readings, long dictionary);

  /** The same for each of texts, in one call; a null text is named. */
  static native String[] codeAll(String[] texts, boolean initials, int options,
                                 int maxLen, int readings, long dictionary);

  static native long newDictionary(String text);

  static native void freeDictionary(long dictionary);

  static native long newQuery(String query);

  static native void freeQuery(long query);

  /**
   * Where query first matches text: its code points [begin, end) as
   * {begin, end}, or null.
   */
  static native int[] match(String text, long query, int flags);

  static native boolean matches(String text, long query, int flags);

  /** Whether query matches each of texts, in one call. */
  static native boolean[] matchesAll(String[] texts, long query, int flags);

  static native String version();
}
