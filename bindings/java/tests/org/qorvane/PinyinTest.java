package org.qorvane;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.Supplier;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.Named;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The codes from Java against pinyincode on the same texts, strings that
 * modified UTF-8 gets wrong, arrays, a user's dictionary and its errors,
 * lone surrogates, and many threads at once.
 */
class PinyinTest {
  static final int FULL = Pinyin.FULL_SYLLABLE;

  // Hanzi of every kind, ASCII, symbols, and characters outside code page
  // 936 and outside the BMP.
  static final String[] TEXTS = {
    "中国", "中国银行", "重庆abc 123", "单雄信", "佛山", "给力", "下面的",
    "长孙无忌", "银行行长", "Θ⑩，。", "﹏ａｂ１", "", "a\tb", "龘靐",
    "𠀀 outside GBK", "€ and ™", "乐亭县的蚌埠市", "中😀国", "😀",
  };

  /** pinyincode's code of each of TEXTS, a line each. */
  static String[] pinyincode(String... options) throws IOException, InterruptedException {
    final List<String> command = new ArrayList<>();
    command.add(System.getProperty("qorvane.pinyincode"));
    command.addAll(List.of("--encoding", "utf-8"));
    command.addAll(List.of(options));
    final Process process =
        new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
    try (OutputStream in = process.getOutputStream()) {
      in.write((String.join("\n", TEXTS) + "\n").getBytes(StandardCharsets.UTF_8));
    }
    final String out = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertEquals(0, process.waitFor(), "pinyincode " + command);
    return Arrays.copyOf(out.split("\n", -1), TEXTS.length);
  }

  @ParameterizedTest
  @EnumSource(ReadingMode.class)
  void codesAsPinyincodeGivesThem(ReadingMode mode) throws Exception {
    final String readings = mode.name().toLowerCase();
    assertArrayEquals(pinyincode("--readings", readings),
        Arrays.stream(TEXTS).map(t -> Pinyin.initials(t, mode)).toArray(), "initials");
    for (int options = 0; options < 8; ++options) {
      final int o = options;
      assertArrayEquals(
          pinyincode("--readings", readings, "--options", String.valueOf(options)),
          Arrays.stream(TEXTS).map(t -> Pinyin.code(t, o, Pinyin.NO_LIMIT, mode)).toArray(),
          "options " + options);
    }
    assertArrayEquals(pinyincode("--readings", readings, "--options", "1", "--max-len", "5"),
        Arrays.stream(TEXTS).map(t -> Pinyin.code(t, FULL, 5, mode)).toArray(), "max-len");
  }

  static Arguments is(String call, Supplier<String> code, String expected) {
    return Arguments.of(Named.of(call, code), expected);
  }

  static Stream<Arguments> cases() {
    return Stream.of(
        is("initials 中国abc 123", () -> Pinyin.initials("中国abc 123"), "ZGabc 123"),
        // a NUL and a character outside the BMP, which modified UTF-8
        // writes in forms that the library does not read as these
        is("initials 中 NUL 国", () -> Pinyin.initials("中\0国"), "Z\0G"),
        is("initials 中😀国", () -> Pinyin.initials("中😀国"), "Z?G"),
        is("code 中😀国 KEEP_ALL", () -> Pinyin.code("中😀国", Pinyin.KEEP_ALL, 9), "Z?G"),
        is("code 中 NUL 国 FULL", () -> Pinyin.code("中\0国", FULL, Pinyin.NO_LIMIT), "ZHONGGUO"),
        is("code 你好，世界。 7", () -> Pinyin.code("你好，世界。", 7, Pinyin.NO_LIMIT),
            "NIHAO,SHIJIE?"),
        is("code 中国 FULL 3", () -> Pinyin.code("中国", FULL, 3), "ZHO"),
        is("code 中国 FULL 0", () -> Pinyin.code("中国", FULL, 0), ""),
        is("code 中国 -1", () -> Pinyin.code("中国", -1, Pinyin.NO_LIMIT), ""),
        is("initials 重庆银行", () -> Pinyin.initials("重庆银行"), "ZQYX"),
        is("initials 重庆银行 PHRASES", () -> Pinyin.initials("重庆银行", ReadingMode.PHRASES), "CQYH"),
        is("initials 单雄信 NAMES", () -> Pinyin.initials("单雄信", ReadingMode.NAMES), "SXX"),
        is("initials 重庆 ALL", () -> Pinyin.initials("重庆", ReadingMode.ALL), "ZQ,CQ"),
        is("code 重庆 FULL PHRASES",
            () -> Pinyin.code("重庆", FULL, Pinyin.NO_LIMIT, ReadingMode.PHRASES), "CHONGQING"));
  }

  @ParameterizedTest
  @MethodSource("cases")
  void givesTheCode(Supplier<String> call, String code) {
    assertEquals(code, call.get());
  }

  @Test
  void aLongText() {
    final String text = "中国abc".repeat(200_000);
    assertEquals("ZGabc".repeat(200_000), Pinyin.initials(text));
    assertEquals("ZHONGGUOABC".repeat(200_000), Pinyin.code(text, FULL, Pinyin.NO_LIMIT));
  }

  @ParameterizedTest
  @EnumSource(ReadingMode.class)
  void anArrayGivesWhatEachTextGives(ReadingMode mode) {
    assertArrayEquals(Arrays.stream(TEXTS).map(t -> Pinyin.initials(t, mode)).toArray(),
        Pinyin.initials(TEXTS, mode));
    assertArrayEquals(
        Arrays.stream(TEXTS).map(t -> Pinyin.code(t, 7, 6, mode)).toArray(),
        Pinyin.code(TEXTS, 7, 6, mode));
    assertArrayEquals(new String[0], Pinyin.initials(new String[0], mode));
  }

  // Hanzi with their initials, for names whose codes are known beforehand.
  static final String HANZI = "中国北京上海广州深圳天津";
  static final String INITIALS = "ZGBJSHGZSZTJ";

  /** count names of random hanzi of HANZI, with ASCII and 😀 among them. */
  static String[] names(Random random, int count) {
    final String[] keys = (HANZI + "ab 1").split("");
    final String[] names = new String[count];
    for (int i = 0; i < count; ++i) {
      final StringBuilder name = new StringBuilder();
      for (int n = 1 + random.nextInt(8); n > 0; --n)
        name.append(random.nextInt(20) == 0 ? "😀" : keys[random.nextInt(keys.length)]);
      names[i] = name.toString();
    }
    return names;
  }

  /** The initials code of such a name: 😀, outside code page 936, is "?". */
  static String initialsOf(String name) {
    final StringBuilder code = new StringBuilder();
    name.codePoints().forEach(c -> {
      final int at = HANZI.indexOf(c);
      if (at >= 0)
        code.append(INITIALS.charAt(at));
      else
        code.append(c == 0x1F600 ? "?" : Character.toString(c));
    });
    return code.toString();
  }

  @Test
  void aMillionNamesInOneCall() {
    final String[] names = names(new Random(936), 1_000_000);
    assertArrayEquals(Arrays.stream(names).map(PinyinTest::initialsOf).toArray(),
        Pinyin.initials(names));
  }

  @Test
  void aLoneSurrogateIsNamedWithItsIndex() {
    final IllegalArgumentException one =
        assertThrows(IllegalArgumentException.class, () -> Pinyin.initials("中\uDCFF国"));
    assertEquals("the text: lone surrogate U+DCFF at index 1 has no UTF-8 form", one.getMessage());
    final IllegalArgumentException item = assertThrows(IllegalArgumentException.class,
        () -> Pinyin.code(new String[] {"中国", "😀", "abc\uD800"}, FULL, Pinyin.NO_LIMIT));
    assertEquals("texts[2]: lone surrogate U+D800 at index 3 has no UTF-8 form", item.getMessage());
    // a low surrogate before a high one is no pair
    assertThrows(IllegalArgumentException.class, () -> Pinyin.initials("\uDE00\uD83D"));
  }

  @Test
  void nullIsNamed() {
    assertEquals("the text is null",
        assertThrows(NullPointerException.class,
            () -> Pinyin.initials((String) null)).getMessage());
    assertEquals("texts[1] is null",
        assertThrows(NullPointerException.class,
            () -> Pinyin.initials(new String[] {"中国", null})).getMessage());
    assertEquals("texts is null",
        assertThrows(NullPointerException.class,
            () -> Pinyin.initials((String[]) null)).getMessage());
    assertThrows(NullPointerException.class, () -> Pinyin.initials("中国", null));
  }

  @Test
  void aUserDictionaryComesFirst() {
    try (Dictionary ours = new Dictionary("# ours\n银行\tyin xing\n");
         Dictionary marked = new Dictionary("\uFEFF银行\tyín xing2\n")) {
      assertEquals("ZGYH", Pinyin.initials("中国银行", ReadingMode.PHRASES));
      assertEquals("ZGYX", Pinyin.initials("中国银行", ReadingMode.PHRASES, ours));
      assertEquals("ZGYX", Pinyin.initials("中国银行", ReadingMode.NAMES, marked));
      assertEquals("ZHONGGUOYINXING",
          Pinyin.code("中国银行", FULL, Pinyin.NO_LIMIT, ReadingMode.PHRASES, ours));
      assertArrayEquals(new String[] {"ZGYX", "YXHZ"},
          Pinyin.initials(new String[] {"中国银行", "银行行长"}, ReadingMode.PHRASES, ours));
    }
  }

  @Test
  void aDictionaryIsRefusedWithTheLegacyCode() {
    try (Dictionary ours = new Dictionary("银行\tyin xing\n")) {
      for (Runnable call : List.<Runnable>of(
               () -> Pinyin.initials("中国银行", ReadingMode.LEGACY, ours),
               () -> Pinyin.code(new String[0], 0, 9, ReadingMode.LEGACY, ours))) {
        final IllegalArgumentException error =
            assertThrows(IllegalArgumentException.class, call::run);
        assertTrue(error.getMessage().startsWith("a dictionary needs ReadingMode PHRASES"));
      }
    }
  }

  @Test
  void aBadDictionaryNamesItsLine() {
    final DictionaryException error = assertThrows(DictionaryException.class,
        () -> new Dictionary("中国\tzhong guo\n银行\tyin\n"));
    assertEquals(2, error.getLine());
    assertTrue(error.getMessage().startsWith("line 2: "), error.getMessage());
    // a lone surrogate in the dictionary is a bad line too
    final DictionaryException lone = assertThrows(DictionaryException.class,
        () -> new Dictionary("# ours\n中国\tzhong guo\n银\uD800\tyin\n"));
    assertEquals(3, lone.getLine());
    assertEquals("line 3: the phrase is not valid UTF-8", lone.getMessage());
  }

  @Test
  void aClosedDictionarySaysSo() {
    final Dictionary ours = new Dictionary("银行\tyin xing\n");
    ours.close();
    ours.close();
    final IllegalStateException error = assertThrows(IllegalStateException.class,
        () -> Pinyin.initials("银行", ReadingMode.PHRASES, ours));
    assertEquals("the dictionary is closed", error.getMessage());
  }

  @Test
  void threadsShareTheLibraryAndOneDictionary() throws Exception {
    final Random random = new Random(2312);
    final List<String[]> batches = new ArrayList<>();
    for (int i = 0; i < 32; ++i)
      batches.add(names(random, 2000));
    try (Dictionary ours = new Dictionary("中国\tzhong guo\n上海\tshang hai\n")) {
      // Each batch alone first, then all of them at once, by arrays and by
      // texts one at a time in turn.
      final List<String[]> expected = new ArrayList<>();
      for (String[] batch : batches)
        expected.add(Pinyin.code(batch, FULL, 12, ReadingMode.PHRASES, ours));
      final ExecutorService pool = Executors.newFixedThreadPool(8);
      try {
        final List<Future<String[]>> results = new ArrayList<>();
        for (int i = 0; i < batches.size(); ++i) {
          final String[] batch = batches.get(i);
          results.add(pool.submit(i % 2 == 0
              ? () -> Pinyin.code(batch, FULL, 12, ReadingMode.PHRASES, ours)
              : () -> IntStream.range(0, batch.length)
                          .mapToObj(j -> Pinyin.code(batch[j], FULL, 12, ReadingMode.PHRASES, ours))
                          .toArray(String[]::new)));
        }
        for (int i = 0; i < batches.size(); ++i)
          assertArrayEquals(expected.get(i), results.get(i).get(), "batch " + i);
      } finally {
        pool.shutdown();
      }
    }
  }

  @Test
  void theVersionIsTheLibrarys() throws Exception {
    final Process process =
        new ProcessBuilder(System.getProperty("qorvane.pinyincode"), "--version").start();
    final String printed =
        new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertEquals(0, process.waitFor());
    assertEquals("pinyincode " + Pinyin.version() + "\n", printed);
  }
}
