/*
 * Checks GetPinyinCode through parameterised cases, each a GBK text, an options word, a byte limit
 * and the whole expected string. The cases are grouped by option bits, the length cut, ASCII text,
 * symbol rows, hanzi and malformed bytes. As the cases show, option 1 switches from initials to
 * whole syllables, 2 writes "?" for a pair without a reading, and 4 keeps ASCII punctuation and
 * full-width forms. A last test sweeps every lead, trail and option set through PutPairCode to pin
 * kMaxPairCodeLength.
 */
#include <qorvane/PinyinCode.h>
#include "pinyin/PairCode.h"

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <limits>

namespace qorvane {
namespace {

using test::Gbk;
using test::Repeat;

// maxLen counts output bytes, not characters.
struct CodeCase {
  std::string text; // GBK bytes
  std::int32_t options;
  std::int32_t maxLen;
  std::string expected;
};

// Prints the text as hex bytes, because GBK and malformed input do not print readably.
void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << "options " << c.options << ", maxLen " << c.maxLen << ", text";
  for (unsigned char b : c.text)
    *os << ' ' << std::hex << unsigned(b);
}

class GetPinyinCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(GetPinyinCodeTest, GivesTheCode) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(GetPinyinCode(c.text, c.options, c.maxLen), c.expected);
}

const std::string kHello = Gbk("Hello, 世界 2024!");
const std::string kNihao = Gbk("你好，世界。");
// Forty copies make 160 bytes. Whole syllables give 7 bytes a copy, so a limit of 255 keeps 36
// copies (252 bytes) and the first 3 bytes of the next.
const std::string kBeijing40 = Repeat(Gbk("北京"), 40);

// Both pairs have readings, so bits 2 and 4 leave "ZG" and "ZHONGGUO" unchanged.
INSTANTIATE_TEST_SUITE_P(
    Options, GetPinyinCodeTest,
    testing::Values(
        CodeCase{Gbk("中国"), 0, 255, "ZG"}, CodeCase{Gbk("中国"), 2, 255, "ZG"},
        CodeCase{Gbk("中国"), 4, 255, "ZG"}, CodeCase{Gbk("中国"), 6, 255, "ZG"},
        CodeCase{Gbk("中国"), 1, 255, "ZHONGGUO"},
        CodeCase{Gbk("中国"), 3, 255, "ZHONGGUO"},
        CodeCase{Gbk("中国"), 5, 255, "ZHONGGUO"},
        CodeCase{Gbk("中国"), 7, 255, "ZHONGGUO"},
        // Bits above pcKeepAll are ignored; the sign bit empties the result.
        CodeCase{Gbk("中国"), 8, 255, "ZG"},
        CodeCase{Gbk("中国"), 9, 255, "ZHONGGUO"},
        CodeCase{Gbk("中国"), -1, 255, ""},
        CodeCase{Gbk("中国"), std::numeric_limits<std::int32_t>::min(), 255,
                 ""},
        CodeCase{"", 7, 255, ""}));

// A limit of 3 cuts inside a syllable, turning ZHONGGUO into ZHO. The largest int32 limit leaves
// the code whole. Greek α gives A and θ gives TH, so a limit of 2 keeps AT.
INSTANTIATE_TEST_SUITE_P(
    MaxLen, GetPinyinCodeTest,
    testing::Values(
        CodeCase{Gbk("中国"), 1, 3, "ZHO"}, CodeCase{Gbk("中国"), 1, 0, ""},
        CodeCase{Gbk("中国"), 1, -5, ""},
        CodeCase{Gbk("中国"), 1, std::numeric_limits<std::int32_t>::max(),
                 "ZHONGGUO"},
        CodeCase{kBeijing40, 0, 255, Repeat("BJ", 40)},
        CodeCase{kBeijing40, 1, 255, Repeat("BEIJING", 36) + "BEI"},
        // The cut counts bytes: a two-letter Greek piece may be split.
        CodeCase{Gbk("αθ"), 0, 2, "AT"}));

// Without bit 4 only ASCII letters and digits survive, upper-cased. With bit 4, spaces and
// punctuation stay. Bit 2 adds nothing here, since every pair has a reading.
INSTANTIATE_TEST_SUITE_P(
    OneByteCharacters, GetPinyinCodeTest,
    testing::Values(CodeCase{kHello, 0, 255, "HELLOSJ2024"},
                    CodeCase{kHello, 2, 255, "HELLOSJ2024"},
                    CodeCase{kHello, 1, 255, "HELLOSHIJIE2024"},
                    CodeCase{kHello, 4, 255, "HELLO, SJ 2024!"},
                    CodeCase{kHello, 6, 255, "HELLO, SJ 2024!"},
                    CodeCase{kHello, 5, 255, "HELLO, SHIJIE 2024!"},
                    CodeCase{kHello, 7, 255, "HELLO, SHIJIE 2024!"}));

// The full-width comma has no code unless bit 4 keeps it as ",". The full stop has no reading and
// gives "?" only under bit 2. Circled, parenthesised and Roman numerals give their digits under
// every option.
INSTANTIATE_TEST_SUITE_P(
    SymbolRows, GetPinyinCodeTest,
    testing::Values(
        CodeCase{kNihao, 0, 255, "NHSJ"}, CodeCase{kNihao, 2, 255, "NHSJ?"},
        CodeCase{kNihao, 4, 255, "NH,SJ"}, CodeCase{kNihao, 6, 255, "NH,SJ?"},
        CodeCase{kNihao, 7, 255, "NIHAO,SHIJIE?"},
        // Full-width forms keep their case; no upper-casing there.
        CodeCase{Gbk("ａＢ１"), 0, 255, "aB1"},
        CodeCase{Gbk("ａＢ１"), 7, 255, "aB1"},
        CodeCase{Gbk("￥"), 4, 255, "$"}, CodeCase{Gbk("￥"), 0, 255, ""},
        CodeCase{Gbk("￥"), 2, 255, ""}, CodeCase{Gbk("？"), 4, 255, "?"},
        CodeCase{Gbk("？"), 2, 255, ""},
        // Trails below 0xA1 in row 0xA3 give bytes below 0x21 or above 0xBF.
        CodeCase{"\xA3\x40", 4, 255, "\xC0"},
        CodeCase{"\xA3\xA0", 4, 255, " "}, CodeCase{"\xA3\x40", 2, 255, ""},
        CodeCase{Gbk("αΩθφ"), 0, 255, "AOTHPH"},
        CodeCase{Gbk("αΩθφ"), 1, 255, "AOTHPH"},
        CodeCase{Gbk("①⑽⒛Ⅻ"), 0, 255, "1102012"},
        CodeCase{Gbk("①⑽⒛Ⅻ"), 7, 255, "1102012"},
        CodeCase{"\xA2\x40\xA2\xAB", 2, 255, "?"},
        CodeCase{Gbk("、"), 2, 255, "?"}, CodeCase{Gbk("、"), 6, 255, "?"},
        CodeCase{Gbk("、"), 4, 255, ""},
        CodeCase{Gbk("中︵"), 1, 255, "ZHONG"},
        CodeCase{Gbk("中︵"), 3, 255, "ZHONG?"},
        CodeCase{Gbk("Α︵"), 0, 255, "A"}, CodeCase{Gbk("Α︵"), 2, 255, "A?"}));

// The first three characters give "?" each under bit 2 and nothing otherwise. The rest fix one
// reading per character and the spellings LV, LUE, EI and DIA.
INSTANTIATE_TEST_SUITE_P(
    Hanzi, GetPinyinCodeTest,
    testing::Values(CodeCase{Gbk("给佛髟"), 2, 255, "???"},
                    CodeCase{Gbk("给佛髟"), 0, 255, ""},
                    CodeCase{Gbk("给佛髟"), 4, 255, ""},
                    CodeCase{Gbk("长行还觉"), 0, 255, "ZHHJ"},
                    CodeCase{Gbk("长行还觉"), 1, 255, "ZHANGHANGHUANJIAO"},
                    CodeCase{Gbk("率女略"), 1, 255, "LVNVLUE"},
                    CodeCase{Gbk("诶嗲"), 1, 255, "EIDIA"}));

// Bytes that do not make well-formed GBK: the splitting rule decides.
INSTANTIATE_TEST_SUITE_P(
    MalformedBytes, GetPinyinCodeTest,
    testing::Values(
        CodeCase{Gbk("中") + "\xD6", 1, 255, "ZHONG"},
        CodeCase{Gbk("中") + "\xD6", 5, 255, "ZHONG\xD6"},
        CodeCase{"\xD6\x31", 0, 255, "1"},
        CodeCase{"\xD6\x31", 4, 255, "\xD6"
                                     "1"},
        CodeCase{"\xB0\x41", 1, 255, "LAO"}, // 0xB041 is one character
        CodeCase{"\x80\x41", 0, 255, "A"},
        CodeCase{"\x80\x41", 4, 255, "\x80"
                                     "A"},
        // No GBK code has trail 0x7F or 0xFF: characters without a reading.
        CodeCase{"\xB0\x7F", 2, 255, "?"}, CodeCase{"\xB0\xFF", 2, 255, "?"},
        CodeCase{"\xA2\xFF", 2, 255, "?"}, CodeCase{"\xA6\xFF", 2, 255, "?"},
        CodeCase{"\xB0\xFF", 4, 255, ""},
        // Row 0xA3 maps every trail, 0xFF to 0x7F.
        CodeCase{"\xA3\xFF", 4, 255, "\x7F"},
        // 0xFF never leads a pair in GBK, so it cannot swallow the next byte.
        CodeCase{"\xFF\x41", 0, 255, "A"},
        CodeCase{"\xFF\x41", 6, 255, "\xFF"
                                     "A"},
        CodeCase{std::string("\0a", 2), 4, 255, std::string("\0A", 2)}));

// Covers leads 0x81 to 0xFF and all eight option sets. EXPECT_EQ, rather than a bound, also
// requires some pair to reach the length. The buffer keeps one byte to spare.
TEST(PutPairCodeTest, NeverWritesMoreThanTheLongestPiece) {
  char buffer[kMaxPairCodeLength + 1];
  std::size_t longest = 0;
  for (unsigned lead = 0x81; lead <= 0xFF; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail)
      for (std::int32_t options = 0; options < 8; ++options) {
        const char* end = PutPairCode(lead, trail, options, buffer);
        longest = std::max<std::size_t>(longest, end - buffer);
      }
  EXPECT_EQ(longest, kMaxPairCodeLength); // chuang, shuang, zhuang
}

} // namespace
} // namespace qorvane
