#include <qorvane/InitialRanges.h>

#include <gtest/gtest.h>

#include <string>

namespace qorvane {
namespace {

TEST(InitialRangesTest, RunsAreOrderedAndAdjoinButForTheXYGap) {
  for (std::size_t i = 0; i < InitialRanges.size(); ++i) {
    const InitialRange& range = InitialRanges[i];
    EXPECT_LE(range.first, range.last) << range.letter;
    if (i == 0)
      continue;
    const InitialRange& before = InitialRanges[i - 1];
    EXPECT_LT(before.letter, range.letter);
    const unsigned expectedFirst = range.letter == 'Y' ? 0xD1B9 : before.last + 1;
    EXPECT_EQ(range.first, expectedFirst) << range.letter;
  }
  EXPECT_EQ(InitialRanges.front().first, 0xB0A1);
  EXPECT_EQ(InitialRanges.back().last, 0xD7F9);
}

struct CodeCase {
  std::uint16_t code;
  char letter;
};

class GetCharInitialTest : public testing::TestWithParam<CodeCase> {};

TEST_P(GetCharInitialTest, ClassifiesTheCode) {
  const CodeCase& c = GetParam();
  const std::string pair = {static_cast<char>(c.code >> 8),
                            static_cast<char>(c.code & 0xFF)};
  EXPECT_EQ(GetCharInitial(pair), c.letter) << std::hex << c.code;
  EXPECT_EQ(GetCodeInitial(c.code), c.letter) << std::hex << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, GetCharInitialTest,
    testing::Values(CodeCase{0xB0A0, ' '}, // 盃, GBK/4 just before level 1
                    CodeCase{0xB0A1, 'A'}, // 啊
                    CodeCase{0xB0C4, 'A'}, CodeCase{0xB0C5, 'B'},
                    CodeCase{0xCEF3, 'W'}, CodeCase{0xCEF4, 'X'},
                    CodeCase{0xD188, 'X'}, CodeCase{0xD189, ' '},
                    CodeCase{0xD1A1, ' '}, // 选
                    CodeCase{0xD1A7, ' '}, // 学
                    CodeCase{0xD1B8, ' '}, // 迅
                    CodeCase{0xD1B9, 'Y'}, // 压
                    CodeCase{0xD7F9, 'Z'}, // 座
                    CodeCase{0xD7FA, ' '},
                    CodeCase{0xD8A1, ' '}, // 亍, first of level 2
                    CodeCase{0xF7FE, ' '}, // 齄, last of level 2
                    CodeCase{0x8140, ' '}, // 丂, GBK/3
                    CodeCase{0xAA40, ' '}, // 狜, GBK/4
                    CodeCase{0x0000, ' '}, CodeCase{0xFFFF, ' '}));

// The run decides, whatever the character reads or whether GBK uses the code.
INSTANTIATE_TEST_SUITE_P(
    RunNotReading, GetCharInitialTest,
    testing::Values(CodeCase{0xB3A4, 'C'}, // 长, read zhang
                    CodeCase{0xB8F8, 'G'}, // 给, no reading in the cell table
                    CodeCase{0xB14D, 'B'}, // 盡, GBK/4 inside the B run
                    CodeCase{0xB17F, 'B'}, CodeCase{0xB1FF, 'B'}));

TEST(GetCharInitialTest, OneByteCountsAsTheHighByteOfTheCode) {
  EXPECT_EQ(GetCharInitial("\xB0"), ' '); // 0xB000
  EXPECT_EQ(GetCharInitial("\xC1"), 'L');
  EXPECT_EQ(GetCharInitial("\xD6"), 'Z');
  EXPECT_EQ(GetCharInitial("\x80"), ' ');
  EXPECT_EQ(GetCharInitial(""), ' ');
}

TEST(GetCharInitialTest, NeverGivesILettersWithoutARun) {
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    const char letter = GetCodeInitial(static_cast<std::uint16_t>(code));
    ASSERT_TRUE(letter != 'I' && letter != 'U' && letter != 'V') << code;
  }
}

} // namespace
} // namespace qorvane
