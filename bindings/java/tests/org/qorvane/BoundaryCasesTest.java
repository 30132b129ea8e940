package org.qorvane;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Named;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The table of boundary cases (testing/cases/boundary_cases.tsv) through
 * the Java class, each code against pinyincode's for the same text on a
 * line of its own. Rows that no Java string holds (a raw byte), that no
 * line holds (NUL, a line end) or that pinyincode's options refuse (a
 * limit under 1, option bits past 7), and the search key, which Java does
 * not offer, are left to the runners over the C interface.
 */
class BoundaryCasesTest {
  record Row(int line, String kind, int options, int maxLen, String mode, String text) {}

  static String unescape(String escaped) {
    final StringBuilder text = new StringBuilder();
    for (int i = 0; i < escaped.length(); ++i) {
      final char c = escaped.charAt(i);
      if (c != '\\' || i + 1 == escaped.length()) {
        text.append(c);
        continue;
      }
      final char e = escaped.charAt(++i);
      if (e == 'x')
        return null; // a raw byte: no string holds it
      if (e == 'u' || e == 'U') {
        final int n = e == 'u' ? 4 : 8;
        text.appendCodePoint(Integer.parseInt(escaped.substring(i + 1, i + 1 + n), 16));
        i += n;
      } else {
        text.append(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e);
      }
    }
    return text.toString();
  }

  static Stream<Arguments> rows() throws IOException {
    final List<Arguments> rows = new ArrayList<>();
    final List<String> lines =
        Files.readAllLines(Path.of(System.getProperty("qorvane.cases")), StandardCharsets.UTF_8);
    for (int n = 0; n < lines.size(); ++n) {
      final String line = lines.get(n);
      if (line.isEmpty() || line.startsWith("#"))
        continue;
      final String[] f = line.split("\t", 5);
      final String text = unescape(f[4]);
      final int maxLen = f[2].equals("-") ? Pinyin.NO_LIMIT : Integer.parseInt(f[2]);
      final int options = Integer.parseInt(f[1]);
      if (f[0].equals("key") || text == null || text.matches("(?s).*[\n\r\0].*")
          || options < 0 || options > 7 || maxLen < 1)
        continue;
      final Row row = new Row(n + 1, f[0], options, maxLen, f[3], text);
      rows.add(Arguments.of(Named.of("boundary_cases.tsv line " + row.line(), row)));
    }
    assertTrue(rows.size() > 25, "rows read: " + rows.size());
    return rows.stream();
  }

  static boolean hasLoneSurrogate(String text) {
    for (int i = 0; i < text.length(); ++i) {
      final char c = text.charAt(i);
      if (Character.isHighSurrogate(c) && i + 1 < text.length()
          && Character.isLowSurrogate(text.charAt(i + 1)))
        ++i;
      else if (Character.isSurrogate(c))
        return true;
    }
    return false;
  }

  static String pinyincode(Row row) throws IOException, InterruptedException {
    final List<String> command = new ArrayList<>(List.of(System.getProperty("qorvane.pinyincode"),
        "--encoding", "utf-8", "--readings", row.mode()));
    if (row.kind().equals("code"))
      command.addAll(List.of("--options", String.valueOf(row.options()), "--max-len",
          String.valueOf(row.maxLen())));
    final Process process =
        new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
    try (OutputStream in = process.getOutputStream()) {
      in.write((row.text() + "\n").getBytes(StandardCharsets.UTF_8));
    }
    final String out = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertEquals(0, process.waitFor(), "pinyincode " + command);
    assertTrue(out.endsWith("\n"), out);
    return out.substring(0, out.length() - 1);
  }

  static String java(Row row, String text) {
    final ReadingMode mode = ReadingMode.valueOf(row.mode().toUpperCase());
    return row.kind().equals("initials") ? Pinyin.initials(text, mode)
                                         : Pinyin.code(text, row.options(), row.maxLen(), mode);
  }

  @ParameterizedTest
  @MethodSource("rows")
  void eachCaseGivesPinyincodesCode(Row row) throws Exception {
    if (hasLoneSurrogate(row.text())) {
      final IllegalArgumentException error =
          assertThrows(IllegalArgumentException.class, () -> java(row, row.text()));
      assertTrue(error.getMessage().contains("lone surrogate"), error.getMessage());
      return;
    }
    final String expected = pinyincode(row);
    assertEquals(expected, java(row, row.text()));
    final ReadingMode mode = ReadingMode.valueOf(row.mode().toUpperCase());
    final String[] both = row.kind().equals("initials")
        ? Pinyin.initials(new String[] {row.text(), row.text()}, mode)
        : Pinyin.code(new String[] {row.text(), row.text()}, row.options(), row.maxLen(), mode);
    assertEquals(List.of(expected, expected), List.of(both));
  }
}
