package org.qorvane;

import java.util.ArrayList;
import java.util.List;

/**
 * A search by pinyin, parsed once and matched against many texts: initials,
 * whole syllables or both ({@code bjky}, {@code beijingky}, {@code jky} for
 * 北京烤鸭), the last syllable perhaps still being typed ({@code zhongg} for
 * 中国). Each hanzi of a match takes an initial or a whole syllable of any of
 * its readings (重 answers to z, c, zhong and chong), the last one also a
 * prefix of one; ASCII letters and digits take themselves, spaces and
 * punctuation nothing. The empty query matches every text, at 0.
 *
 * <p>A query may be used by many threads at once. close() frees it (a use
 * after that is an IllegalStateException); one left unclosed is freed when
 * it is collected.
 */
public final class Query implements AutoCloseable {
  private static final int AT_START = 1; // QORVANE_MATCH_AT_START

  private final NativeHandle handle;

  /**
   * Parses query: ASCII letters and digits (v for ü), and spaces and
   * apostrophes, which only separate syllables.
   *
   * @throws IllegalArgumentException naming the index of the first other
   *     character, or for more than 255 letters and digits
   */
  public Query(String query) {
    handle = new NativeHandle(this, Native.newQuery(query), Native::freeQuery,
                              "the query");
  }

  /** The first match in text, the one that starts first and of those the shortest, or null. */
  public MatchSpan match(String text) {
    return match(text, false);
  }

  /**
   * The first match in text, or null; with atStart, only one that starts at
   * the text's first character that takes part.
   *
   * @throws IllegalArgumentException for a text with a lone surrogate
   */
  public MatchSpan match(String text, boolean atStart) {
    final int[] run = handle.use(q -> Native.match(text, q, flags(atStart)));
    if (run == null)
      return null;
    // The C interface counts code points; a Java string, UTF-16 units.
    final int begin = text.offsetByCodePoints(0, run[0]);
    return new MatchSpan(begin, text.offsetByCodePoints(begin, run[1] - run[0]));
  }

  /** Whether the query matches text: match(text) != null, found faster. */
  public boolean matches(String text) {
    return matches(text, false);
  }

  /** Whether the query matches text, at its start with atStart. */
  public boolean matches(String text, boolean atStart) {
    return handle.use(q -> Native.matches(text, q, flags(atStart)));
  }

  /** The texts that the query matches, in their order, in one call. */
  public String[] filter(String[] texts) {
    return filter(texts, false);
  }

  /** The same, at their start with atStart. */
  public String[] filter(String[] texts, boolean atStart) {
    final boolean[] found =
        handle.use(q -> Native.matchesAll(texts, q, flags(atStart)));
    final List<String> kept = new ArrayList<>();
    for (int i = 0; i < texts.length; ++i)
      if (found[i])
        kept.add(texts[i]);
    return kept.toArray(new String[0]);
  }

  /** The texts that the query matches, in their order, in one call. */
  public List<String> filter(List<String> texts) {
    return filter(texts, false);
  }

  /** The same, at their start with atStart. */
  public List<String> filter(List<String> texts, boolean atStart) {
    return List.of(filter(texts.toArray(new String[0]), atStart));
  }

  /** Frees the query; closing it again does nothing. */
  @Override
  public void close() {
    handle.close();
  }

  private static int flags(boolean atStart) {
    return atStart ? AT_START : 0;
  }
}
