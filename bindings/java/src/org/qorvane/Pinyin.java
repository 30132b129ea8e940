package org.qorvane;

/**
 * Pinyin codes of Chinese text: 中国 gives ZG, or ZHONGGUO in whole
 * syllables. A text is coded through its GBK (code page 936) form; a
 * character that code page 936 lacks, such as 😀, counts as "?". Every
 * method may be called from many threads at once.
 *
 * <p>The native library libqorvane_jni is loaded from java.library.path
 * (which begins with LD_LIBRARY_PATH) when the class is first used.
 *
 * <p>A text with a lone surrogate has no UTF-8 form and so no code: it is
 * an IllegalArgumentException that names its index (and, in an array, the
 * text's). A null text is a NullPointerException.
 */
public final class Pinyin {
  /** Whole syllables, not initials. */
  public static final int FULL_SYLLABLE = 1;
  /** "?" for a character without a reading. */
  public static final int MARK_UNKNOWN = 2;
  /** Keep one-byte and full-width punctuation. */
  public static final int KEEP_ALL = 4;
  /** No limit on the length of a code. */
  public static final int NO_LIMIT = Integer.MAX_VALUE;

  private Pinyin() {}

  /**
   * The initials code, as the window's "转换" gives it: the upper-case
   * initial of each hanzi, one-byte characters as typed; 中国abc 123 gives
   * ZGabc 123.
   */
  public static String initials(String text) {
    return initials(text, ReadingMode.LEGACY, null);
  }

  /** The initials code in a reading mode: 重庆银行 gives CQYH in PHRASES. */
  public static String initials(String text, ReadingMode readings) {
    return initials(text, readings, null);
  }

  /**
   * The initials code in a reading mode, with a user's dictionary or null.
   *
   * @throws IllegalArgumentException for a dictionary with LEGACY, which
   *     reads no phrases
   */
  public static String initials(String text, ReadingMode readings,
                                Dictionary dictionary) {
    final int mode = mode(readings, dictionary);
    return Dictionary.use(dictionary,
                          d -> Native.code(text, true, 0, 0, mode, d));
  }

  /** The initials code of each text, in one call. */
  public static String[] initials(String[] texts) {
    return initials(texts, ReadingMode.LEGACY, null);
  }

  public static String[] initials(String[] texts, ReadingMode readings) {
    return initials(texts, readings, null);
  }

  public static String[] initials(String[] texts, ReadingMode readings,
                                  Dictionary dictionary) {
    final int mode = mode(readings, dictionary);
    return Dictionary.use(dictionary,
                          d -> Native.codeAll(texts, true, 0, 0, mode, d));
  }

  /**
   * The pinyin code under the option bits FULL_SYLLABLE, MARK_UNKNOWN and
   * KEEP_ALL, cut to maxLen bytes of its GBK form (NO_LIMIT for none; a
   * negative options or a maxLen of 0 or less gives the empty code).
   * code("中国", FULL_SYLLABLE, NO_LIMIT) gives ZHONGGUO.
   */
  public static String code(String text, int options, int maxLen) {
    return code(text, options, maxLen, ReadingMode.LEGACY, null);
  }

  public static String code(String text, int options, int maxLen,
                            ReadingMode readings) {
    return code(text, options, maxLen, readings, null);
  }

  /**
   * The pinyin code in a reading mode, with a user's dictionary or null.
   *
   * @throws IllegalArgumentException for a dictionary with LEGACY
   */
  public static String code(String text, int options, int maxLen,
                            ReadingMode readings, Dictionary dictionary) {
    final int mode = mode(readings, dictionary);
    return Dictionary.use(
        dictionary, d -> Native.code(text, false, options, maxLen, mode, d));
  }

  /** The pinyin code of each text, in one call. */
  public static String[] code(String[] texts, int options, int maxLen) {
    return code(texts, options, maxLen, ReadingMode.LEGACY, null);
  }

  public static String[] code(String[] texts, int options, int maxLen,
                              ReadingMode readings) {
    return code(texts, options, maxLen, readings, null);
  }

  public static String[] code(String[] texts, int options, int maxLen,
                              ReadingMode readings, Dictionary dictionary) {
    final int mode = mode(readings, dictionary);
    return Dictionary.use(
        dictionary,
        d -> Native.codeAll(texts, false, options, maxLen, mode, d));
  }

  /** The library's version, "1.0.0" say. */
  public static String version() {
    return Native.version();
  }

  // The legacy code reads no phrases, so a dictionary there is refused, as
  // pinyincode refuses it, rather than left unread without a word; checked
  // here so that an empty array is refused too.
  private static int mode(ReadingMode readings, Dictionary dictionary) {
    if (readings == null)
      throw new NullPointerException("readings is null");
    if (dictionary != null && readings == ReadingMode.LEGACY)
      throw new IllegalArgumentException(
          "a dictionary needs ReadingMode PHRASES, NAMES or ALL: the legacy "
          + "code reads no phrases");
    return readings.value;
  }
}
