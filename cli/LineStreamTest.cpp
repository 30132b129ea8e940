#include "cli/LineStream.h"

#include "testing/GbkLiteral.h"
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace qorvane {
namespace {

using test::Gbk;

struct StreamRun {
  int status;
  std::string out;
  std::string err;
};

StreamRun CodeStream(const CodeSettings& settings, const std::string& input,
                     std::size_t blockSize, bool interactive = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status =
      CodeLineStream(settings, {blockSize, interactive}, in, out, err).status;
  return {status, out.str(), err.str()};
}

CodeSettings Utf8() { return {}; }
CodeSettings InGbk() { return {std::nullopt, INT32_MAX, true}; }
CodeSettings Gb18030() {
  CodeSettings settings = InGbk();
  settings.fourByte = true;
  return settings;
}
CodeSettings Options(std::int32_t options, bool gbk = false,
                     std::int32_t maxLen = INT32_MAX) {
  return {options, maxLen, gbk};
}

struct StreamCase {
  const char* name;
  CodeSettings settings;
  std::string input;
  std::string out;
  std::string err = ""; // a line of it, when a line is refused
};

// Every case runs with blocks of 1, 2, 3 and 7 bytes and a large one, and
// line by line as from a terminal: block ends fall inside GBK pairs, UTF-8
// sequences, CR LF and the byte-order mark, and lines run longer than a
// block.
const StreamCase kStreamCases[] = {
    {"line ends kept", Utf8(), "中国\r\n给亍\n\n中国abc 123",
     "ZG\r\nGC\n\nZGabc 123"},
    {"lone CR is text", Utf8(), "中\r国\r", "Z\rG\r"},
    {"long line", Utf8(), test::Repeat("中国abc", 40) + "\n国",
     test::Repeat("ZGabc", 40) + "\nG"},
    {"GBK pairs", InGbk(), Gbk("中国\r\n给亍\n中国abc 123\n"),
     "ZG\r\nGC\nZGabc 123\n"},
    {"GBK NUL and lone lead bytes", InGbk(),
     std::string("\xD6\xD0\0\xB9\xFA\r\n\xB8\xF8\xD8\xA1\n\xD6\n\xD6", 15),
     std::string("Z\0G\r\nGC\n\xD6\n\xD6", 11)},
    {"GBK long line of pairs", InGbk(), Gbk(test::Repeat("中国", 50)),
     test::Repeat("ZG", 50)},
    {"byte-order mark kept, not coded", Utf8(), "\xEF\xBB\xBF中国\r\n国",
     "\xEF\xBB\xBFZG\r\nG"},
    {"byte-order mark alone", Utf8(), "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
    {"U+FEFF later is no GBK", Utf8(), "a\n\xEF\xBB\xBF中", "a\n?Z"},
    {"start of a mark is text", Utf8(), "\xEF\xBB\n国", "\nG",
     "line 1: invalid UTF-8 at byte 1, its code left empty"},
    // EF BB is the hanzi 锘 (nuo); BF is a lone lead byte before the LF.
    {"GBK takes EF BB BF as text", InGbk(), "\xEF\xBB\xBF\n", "N\xBF\n"},
    {"invalid UTF-8 gives an empty line", Options(1), "中国\nab\xFF\n国\n",
     "ZHONGGUO\n\nGUO\n",
     "line 2: invalid UTF-8 at byte 3, its code left empty"},
    {"invalid UTF-8 after a mark", Utf8(), "\xEF\xBB\xBF\xC0\xAF\r\n国",
     "\xEF\xBB\xBF\r\nG",
     "line 1: invalid UTF-8 at byte 1, its code left empty"},
    {"invalid UTF-8 far into a long line", Utf8(),
     test::Repeat("中国", 40) + "\xFF中\r\nab\n\xE4\xB8\xAD", "\r\nab\nZ",
     "line 1: invalid UTF-8 at byte 241, its code left empty"},
    {"truncated sequence on a last line", Utf8(), "中\n\xE4\xB8", "Z\n",
     "line 2: invalid UTF-8 at byte 1, its code left empty"},
    {"GB18030 four-byte sequence is one character", Gb18030(),
     "\xD6\xD0\x95\x32\x82\x36\xBC\xD7\r\n\x81\x30\x81\x30",
     "Z?J\r\n?"},
    {"GB18030 pairs as in GBK", Gb18030(), Gbk("中国1\n给亍"), "ZG1\nGC"},
    {"options per line, cut per line", Options(1, false, 3), "中国\r\n你好\n",
     "ZHO\r\nNIH\n"},
    {"options drop nothing of the line ends", Options(0), "a b\nc\r\n",
     "AB\nC\r\n"},
    {"options in GBK", Options(7, true), Gbk("你好，世界。\n中"),
     "NIHAO,SHIJIE?\nZHONG"},
    // A3 8A kept is the byte LF, A3 8D the byte CR.
    {"a code with a line break is refused", Options(4, true),
     Gbk("中\n") + "a\xA3\x8A\xB9\xFA\r\n\xA3\x8D\xB9\xFA\n" + Gbk("国"),
     "Z\n\r\n\rG\nG",
     "line 2: its code holds a line break (a code of row 0xA3 kept as LF), "
     "its code left empty"},
    {"an initials line with a line break is refused whole", InGbk(),
     Gbk("中国中国中国") + "\xA3\x8A" + Gbk("中国\n国"), "\nG",
     "line 1: its code holds a line break (a code of row 0xA3 kept as LF), "
     "its code left empty"},
};

TEST(LineStreamTest, CodesEveryCaseWhateverTheBlocks) {
  for (const StreamCase& c : kStreamCases)
    for (const std::size_t block : {1, 2, 3, 7, 1 << 16})
      for (const bool interactive : {false, true}) {
        const StreamRun run =
            CodeStream(c.settings, c.input, block, interactive);
        const std::string where = std::string(c.name) + ", block " +
                                  std::to_string(block) +
                                  (interactive ? ", terminal" : "");
        EXPECT_EQ(run.out, c.out) << where;
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << where;
        if (c.err.empty())
          EXPECT_EQ(run.err, "") << where;
        else
          EXPECT_EQ(run.err, "pinyincode: " + c.err + "\n") << where;
      }
}

// Blocks coded at once must give what each line coded on its own gives,
// over a text of every kind of character, lone bytes and line ends.
TEST(LineStreamTest, BlocksCodeAsLinesDo) {
  std::string text;
  for (unsigned i = 0; i < 20000; ++i) {
    const unsigned lead = 0x81 + i * 7919 % 0x7E, trail = 0x30 + i % 0xCF;
    text += static_cast<char>(lead);
    text += static_cast<char>(trail);
    if (i % 13 == 0)
      text += i % 3 == 0 ? "\r\n" : "\n";
    if (i % 29 == 0)
      text += static_cast<char>(lead); // a lead byte before a line end
  }
  std::string expected;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos)
      lf = text.size() - 1;
    std::string_view line(text.data() + start, lf + 1 - start), end;
    if (line.ends_with("\r\n"))
      end = "\r\n";
    else if (line.ends_with('\n'))
      end = "\n";
    line.remove_suffix(end.size());
    expected += ConvertToInitials(line);
    expected += end;
    start = lf + 1;
  }
  for (const std::size_t block : {5, 100, 4096})
    EXPECT_EQ(CodeStream(InGbk(), text, block).out, expected) << block;
}

// The same in UTF-8, where a line's code is held until the line is known to
// be valid: lines of hanzi, ASCII and emoji, some broken, against the
// command's rule applied line by line.
TEST(LineStreamTest, Utf8BlocksCodeAsLinesDo) {
  const char* const pieces[] = {"中", "国",   "a",    " ",        "😀",
                                "\r", "给亍", "\xFF", "\xE4\xB8", "\xC0\xAF"};
  std::string text, expected, errors;
  std::uint64_t refused = 0;
  unsigned state = 1;
  for (int line = 1; line <= 400; ++line) {
    std::string body;
    const int length = line % 7 == 0 ? 300 : line % 13;
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245 + 12345;
      // Broken pieces in one line out of about eight.
      const unsigned kinds = line % 8 == 3 ? 10 : 7;
      body += pieces[(state >> 16) % kinds];
    }
    const std::string end = line % 3 == 0 ? "\r\n" : "\n";
    text += body + end;
    const std::optional<std::string> gbk = GbkFromUtf8(body);
    if (gbk) {
      expected += Utf8FromGbk(ConvertToInitials(*gbk)) + end;
    } else {
      // An empty line in its place, with its line end: a CR before the LF
      // is part of it.
      expected += body.ends_with('\r') && end == "\n" ? "\r\n" : end;
      if (++refused <= kNamedRefusals)
        errors += "pinyincode: line " + std::to_string(line) +
                  ": invalid UTF-8 at byte " +
                  std::to_string(FindInvalidUtf8(body) + 1) +
                  ", its code left empty\n";
    }
  }
  // Past the first few, refusals are only counted.
  ASSERT_GT(refused, kNamedRefusals);
  errors += "pinyincode: " + std::to_string(refused) +
            " lines refused in all, the first 10 named above";
  for (const std::size_t block : {1, 4, 64, 1000}) {
    const StreamRun run = CodeStream(Utf8(), text, block);
    EXPECT_EQ(run.out, expected) << block;
    EXPECT_TRUE(run.err.starts_with(errors)) << block << '\n' << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'),
              kNamedRefusals + 1)
        << block;
    EXPECT_EQ(run.status, 1) << block;
  }
}

TEST(LineStreamTest, ReportsOutputThatCannotBeWritten) {
  std::istringstream in("中国\n");
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(CodeLineStream(Utf8(), {}, in, out, err).status, 1);
  EXPECT_EQ(err.str(), "pinyincode: cannot write the output\n");
}

} // namespace
} // namespace qorvane
