package org.qorvane;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The search from Java: spans in a Java string's indices, whatever lies
 * outside the BMP before them, filter over arrays and lists, bad queries
 * and texts, and one query shared by many threads, closed while they run.
 */
class QueryTest {
  static Arguments found(String text, String query, boolean atStart, int begin, int end) {
    return Arguments.of(text, query, atStart, new MatchSpan(begin, end));
  }

  static Arguments none(String text, String query, boolean atStart) {
    return Arguments.of(text, query, atStart, null);
  }

  static Stream<Arguments> matches() {
    return Stream.of(
        found("北京烤鸭", "bjky", false, 0, 4), // initials
        found("北京烤鸭", "beijingkaoya", false, 0, 4), // whole syllables
        found("北京烤鸭", "BeiJing Kao'ya", false, 0, 4),
        found("北京烤鸭", "jky", false, 1, 4),
        none("北京烤鸭", "bjkx", false),
        found("中国银行", "zhongg", false, 0, 2), // being typed
        none("中国银行", "zhoguo", false), // a prefix only at the end
        found("重庆火锅", "cqhg", false, 0, 4), // 重 by each of its readings
        found("重庆火锅", "zqhg", false, 0, 4),
        found("北京·烤鸭", "bjky", false, 0, 5), // punctuation takes nothing
        found("中中国", "zg", false, 1, 3), // the first run, and the shortest
        none("北京烤鸭", "jky", true),
        found("  北京", "bj", true, 2, 4),
        // outside the BMP: two indices each in a Java string
        found("😀😀北京", "bj", false, 4, 6),
        found("𠀀北京𠀀", "bj", false, 2, 4),
        found("中国银行", "中g银h", false, 0, 4), // a hanzi of the query takes itself
        found("𠀀北京", "𠀀b", false, 0, 3),
        found("😀iPhone 15 手机", "15sj", false, 9, 14),
        none("😀北京", "bj", true), // 😀 has no reading: it breaks the run
        none("北😀京", "bj", false),
        found("北京", "", false, 0, 0),
        none("", "b", false));
  }

  @ParameterizedTest
  @MethodSource("matches")
  void matchFindsTheFirstRun(String text, String query, boolean atStart, MatchSpan span) {
    try (Query q = new Query(query)) {
      assertEquals(span, q.match(text, atStart));
      assertEquals(span != null, q.matches(text, atStart));
      final String[] kept = span != null ? new String[] {text} : new String[0];
      assertArrayEquals(kept, q.filter(new String[] {text}, atStart));
      assertEquals(List.of(kept), q.filter(List.of(text), atStart));
      if (!atStart) {
        assertEquals(span, q.match(text));
        assertEquals(span != null, q.matches(text));
      }
    }
  }

  @Test
  void theSpanCutsTheRunOutOfTheText() {
    try (Query query = new Query("cqhg")) {
      final String text = "😀𠀀老重庆火锅";
      final MatchSpan span = query.match(text);
      assertEquals("重庆火锅", text.substring(span.begin(), span.end()));
    }
  }

  @Test
  void filterKeepsTheMatchingTextsInOrder() {
    final List<String> texts = List.of("北京烤鸭", "重庆火锅", "HG", "", "火 锅", "锅火", "😀火锅");
    try (Query query = new Query("hg")) {
      assertEquals(List.of("重庆火锅", "HG", "火 锅", "😀火锅"), query.filter(texts));
      assertEquals(List.of("HG", "火 锅"), query.filter(texts, true));
      assertArrayEquals(new String[] {"重庆火锅", "HG", "火 锅", "😀火锅"},
          query.filter(texts.toArray(new String[0])));
      assertEquals(List.of(), query.filter(List.of()));
    }
  }

  static final String REFUSED = " is no hanzi, ASCII letter, digit, space or apostrophe";

  static Stream<Arguments> badQueries() {
    return Stream.of(
        Arguments.of("bj-ky", "character 3 of the query, '-'," + REFUSED),
        Arguments.of("bj，京", "character 3 of the query, U+FF0C," + REFUSED),
        Arguments.of("北京-", "character 3 of the query, '-'," + REFUSED),
        Arguments.of("𠀀-", "character 2 of the query, '-'," + REFUSED),
        Arguments.of("b😀", "character 2 of the query, U+1F600," + REFUSED),
        Arguments.of("b\uDCFFj", "character 2 of the query, U+DCFF," + REFUSED),
        Arguments.of("a".repeat(256), "the query has more than 255 letters and digits"));
  }

  @ParameterizedTest
  @MethodSource("badQueries")
  void aBadQueryNamesItsIndex(String query, String message) {
    assertEquals(message,
        assertThrows(IllegalArgumentException.class, () -> new Query(query)).getMessage());
  }

  @Test
  void badTextsAreNamed() {
    try (Query query = new Query("bj")) {
      assertEquals("the text: lone surrogate U+DCFF at index 1 has no UTF-8 form",
          assertThrows(IllegalArgumentException.class, () -> query.match("北\uDCFF京")).getMessage());
      assertThrows(IllegalArgumentException.class, () -> query.matches("北京\uD800"));
      assertEquals("texts[1]: lone surrogate U+DCFF at index 1 has no UTF-8 form",
          assertThrows(IllegalArgumentException.class,
              () -> query.filter(List.of("北京", "北\uDCFF京"))).getMessage());
      assertEquals("texts[1] is null",
          assertThrows(NullPointerException.class,
              () -> query.filter(new String[] {"北京", null})).getMessage());
      assertEquals("the text is null",
          assertThrows(NullPointerException.class, () -> query.match(null)).getMessage());
      assertThrows(NullPointerException.class, () -> new Query(null));
    }
  }

  @Test
  void aClosedQuerySaysSo() {
    final Query query = new Query("bj");
    query.close();
    query.close();
    assertEquals("the query is closed",
        assertThrows(IllegalStateException.class, () -> query.match("北京")).getMessage());
  }

  @Test
  void threadsShareOneQuery() throws Exception {
    final Random random = new Random(2312);
    final List<String[]> batches = new ArrayList<>();
    for (int i = 0; i < 32; ++i)
      batches.add(PinyinTest.names(random, 2000));
    try (Query query = new Query("zg")) {
      final List<String[]> expected = new ArrayList<>();
      for (String[] batch : batches)
        expected.add(
            Arrays.stream(batch).filter(t -> query.match(t) != null).toArray(String[]::new));
      final ExecutorService pool = Executors.newFixedThreadPool(8);
      try {
        final List<Future<String[]>> results = new ArrayList<>();
        for (int i = 0; i < batches.size(); ++i) {
          final String[] batch = batches.get(i);
          results.add(pool.submit(i % 2 == 0
              ? () -> query.filter(batch)
              : () -> Arrays.stream(batch).filter(query::matches).toArray(String[]::new)));
        }
        for (int i = 0; i < batches.size(); ++i)
          assertArrayEquals(expected.get(i), results.get(i).get(), "batch " + i);
      } finally {
        pool.shutdown();
      }
    }
  }

  @Test
  void closingWhileThreadsMatchLetsEachCallFinish() throws Exception {
    final String[] names = PinyinTest.names(new Random(936), 200);
    final Query query = new Query("bj");
    final String[] expected = query.filter(names);
    final ExecutorService pool = Executors.newFixedThreadPool(8);
    try {
      final List<Future<Integer>> workers = new ArrayList<>();
      for (int i = 0; i < 8; ++i) {
        workers.add(pool.submit(() -> {
          // Each call either sees the open query and its results, or the
          // closed one, and once closed it stays closed.
          for (int calls = 0;; ++calls) {
            try {
              assertArrayEquals(expected, query.filter(names));
            } catch (IllegalStateException closed) {
              assertThrows(IllegalStateException.class, () -> query.match("北京"));
              return calls;
            }
          }
        }));
      }
      Thread.sleep(200);
      query.close();
      for (Future<Integer> worker : workers)
        worker.get();
    } finally {
      pool.shutdown();
    }
  }
}
