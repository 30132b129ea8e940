#include "codepage/Cp936Characters.h"
#include "initials/ConvertPath.h"
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>

#include <gtest/gtest.h>

#include <random>

namespace qorvane {
namespace {

// What the one-pass coder must give: the text through GBK and back.
std::optional<std::string> ThroughGbk(std::string_view utf8) {
  const std::optional<std::string> gbk = GbkFromUtf8(utf8);
  if (!gbk)
    return std::nullopt;
  return Utf8FromGbk(ConvertToInitials(*gbk));
}

std::optional<std::string> OnePass(std::string_view utf8) {
  std::string code = "kept|";
  if (!AppendInitialsOfUtf8(utf8, code)) {
    EXPECT_EQ(code, "kept|") << "appended on invalid input";
    return std::nullopt;
  }
  EXPECT_EQ(code.substr(0, 5), "kept|");
  return code.substr(5);
}

// The one pass codes each character on its own; that holds only because
// code page 936 gives no character a lone byte that could lead a pair.
TEST(ConvertUtf8, NoCharacterIsALoneLeadByte) {
  const std::uint16_t* gbkOf = GbkCodesOfBmp();
  for (unsigned ch = 0x80; ch < 0x10000; ++ch) {
    const unsigned gbk = gbkOf[ch];
    if (gbk <= 0xFF)
      EXPECT_TRUE(gbk < 0x81 || gbk == 0xFF) << std::hex << ch;
    else
      EXPECT_GE(gbk & 0xFF, 0x40u) << std::hex << ch;
  }
}

// Every BMP character, alone and between ASCII letters (which would show a
// code that runs into its neighbour), as in the GBK path.
TEST(ConvertUtf8, EveryCharacterAsThroughGbk) {
  for (char32_t ch = 0x80; ch < 0x10000; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF)
      continue;
    const std::string one = Utf8FromCodePoint(ch);
    ASSERT_EQ(OnePass(one), ThroughGbk(one)) << std::hex << unsigned(ch);
    const std::string between = "a" + one + "A";
    ASSERT_EQ(OnePass(between), ThroughGbk(between)) << std::hex << unsigned(ch);
  }
}

TEST(ConvertUtf8, Cases) {
  const struct {
    const char* utf8;
    const char* code;
  } cases[] = {
      {"中国", "ZG"},
      {"", ""},
      {"银行 ABC-12", "YX ABC-12"},
      {"€5", "€5"},              // a one-byte code kept as typed
      {"⑩号", "10H"},            // a code of two bytes
      {"😀中", "?Z"},            // outside the BMP: "?" as in GBK
      {"。“引”", "Y"},           // punctuation without a code
      {"詩維與", "YJN"},         // GBK/4 codes inside the level-1 runs
      {"ａｂ１", "ab1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnePass(c.utf8), std::optional<std::string>(c.code)) << c.utf8;
    EXPECT_EQ(OnePass(c.utf8), ThroughGbk(c.utf8)) << c.utf8;
  }
}

TEST(ConvertUtf8, InvalidUtf8AppendsNothing) {
  for (const char* bad : {"\xff", "中\xe4\xb8", "\xc0\x80", "\xed\xa0\x80",
                          "a\x80z"}) {
    EXPECT_EQ(OnePass(bad), std::nullopt) << bad;
    const std::string longer = std::string(20000, 'x') + bad + "中国";
    EXPECT_EQ(OnePass(longer), std::nullopt);
  }
}

// Random text of every kind of character, long enough to cross stretches,
// with characters falling on every stretch boundary.
TEST(ConvertUtf8, RandomTextAsThroughGbk) {
  std::mt19937 random(936);
  const char32_t pool[] = {'a', 'Z', ' ', '\n', 0, 0x80, 0xB7, 0x3B1,
                           0x2469, 0x3002, 0x4E2D, 0x8A69, 0x9F98, 0xE000,
                           0xFF21, 0xFFFD, 0x1F600};
  for (int round = 0; round < 20; ++round) {
    std::string text;
    const std::size_t length = random() % 60000;
    while (text.size() < length) {
      const char32_t ch = random() % 3 == 0
                              ? char32_t(0x80 + random() % (0xD800 - 0x80))
                              : pool[random() % std::size(pool)];
      text += Utf8FromCodePoint(ch);
    }
    ASSERT_EQ(OnePass(text), ThroughGbk(text)) << round;
  }
}

// Text that the block loop takes whole (ASCII and three-byte characters,
// codes or none), now and then a character it leaves to the scalar loop
// (two or four bytes, a code by the rule), at lengths that put characters
// across every block boundary: both paths give what GBK gives.
TEST(ConvertUtf8, BlocksGiveWhatTheScalarLoopGives) {
  if (!BlockPathSupported())
    GTEST_SKIP() << "this CPU lacks AVX2 or BMI2";
  std::mt19937 random(64);
  const char32_t plain[] = {'a', ' ', '\n', 0, 0x4E2D, 0x56FD, 0x884C,
                            0x3002, 0x201C, 0x9F98, 0xFF21, 0xFFFD, 0x2500};
  const char32_t odd[] = {0xB7, 0x3B1, 0x20AC, 0x2469, 0x1F600, 0x80};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = random() % 3000;
    while (text.size() < length) {
      const unsigned pick = random() % 40;
      text += Utf8FromCodePoint(
          pick == 0   ? odd[random() % std::size(odd)]
          : pick < 10 ? char32_t(0x4E00 + random() % 0x51A6)
                      : plain[random() % std::size(plain)]);
    }
    std::string scalar;
    ASSERT_TRUE(AppendInitialsOfUtf8On(CodePath::kScalar, text, scalar));
    ASSERT_EQ(std::optional<std::string>(scalar), ThroughGbk(text)) << round;
    for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
      if (!PathSupported(path))
        continue;
      std::string blocks;
      ASSERT_TRUE(AppendInitialsOfUtf8On(path, text, blocks));
      ASSERT_EQ(blocks, scalar) << PathName(path) << " round " << round;
    }
  }
}

} // namespace
} // namespace qorvane
