#include <qorvane/Convert.h>

#include "pinyin/GbkChar.h"
#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <random>

namespace qorvane {
namespace {

using test::Gbk;
using test::Repeat;

struct ConvertCase {
  std::string text; // GBK bytes
  std::string expected;
};

class ConvertToInitialsTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertToInitialsTest, GivesEachCharacterItsOwnCode) {
  EXPECT_EQ(ConvertToInitials(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ConvertToInitialsTest,
    testing::Values(
        ConvertCase{"", ""}, ConvertCase{Gbk("中国"), "ZG"},
        // One-byte characters stay as typed, case and spaces included.
        ConvertCase{Gbk("中国abc 123"), "ZGabc 123"},
        // Level 2, GBK/3 and GBK/4 outside the runs: the hanzi's reading.
        ConvertCase{Gbk("中亍"), "ZC"}, ConvertCase{Gbk("中丂"), "ZY"},
        ConvertCase{Gbk("狜"), "K"},
        // Inside a run the run decides, whatever the reading.
        ConvertCase{Gbk("盡"), "B"}, ConvertCase{Gbk("长"), "C"},
        ConvertCase{Gbk("给"), "G"},
        // Between the X and Y runs: 选 .. 迅 take their reading, x.
        ConvertCase{Gbk("中选国"), "ZXG"}, ConvertCase{Gbk("给选"), "GX"},
        ConvertCase{Gbk("迅学压"), "XXY"}));

// A character that gives two bytes or none must not move the code of the
// characters after it.
INSTANTIATE_TEST_SUITE_P(Neighbours, ConvertToInitialsTest,
                         testing::Values(ConvertCase{Gbk("⑩中"), "10Z"},
                                         ConvertCase{Gbk("中⑩国"), "Z10G"},
                                         ConvertCase{Gbk("ΘΑ中"), "THAZ"},
                                         ConvertCase{Gbk("、a"), "a"},
                                         ConvertCase{Gbk("给亍"), "GC"},
                                         ConvertCase{Gbk("髟亍"), "C"},
                                         ConvertCase{Gbk("髟"), ""},
                                         ConvertCase{Gbk("亍髟中"), "CZ"},
                                         ConvertCase{Gbk("ａ"), "a"},
                                         ConvertCase{Gbk("中，国"), "Z,G"},
                                         ConvertCase{Gbk("⑩ 中"), "10 Z"}));

INSTANTIATE_TEST_SUITE_P(MalformedBytes, ConvertToInitialsTest,
                         testing::Values(ConvertCase{"\x80\x61", "\x80"
                                                                 "a"},
                                         ConvertCase{"\x80\xD6\xD0", "\x80Z"},
                                         ConvertCase{"\x61\xD6", "a\xD6"},
                                         ConvertCase{"\xFF\x41", "\xFF"
                                                                 "A"}));

// No limit: the coder's 255-byte cut does not apply here.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, ConvertToInitialsTest,
    testing::Values(ConvertCase{Repeat(Gbk("亍"), 300), Repeat("C", 300)},
                    ConvertCase{Repeat(Gbk("中"), 300), Repeat("Z", 300)},
                    ConvertCase{Repeat(Gbk("中 "), 200), Repeat("Z ", 200)}));

// Random texts, well-formed and not: the code of a text is the code of its
// characters, each on its own, so nothing depends on what came before.
TEST(ConvertToInitialsPropertyTest, CodeOfTextIsCodeOfItsCharacters) {
  std::mt19937 random(20261215);
  // Bytes chosen to hit lead bytes, trail bytes below and above 0x40, 0x7F,
  // 0x80, 0xFF and ASCII often.
  const unsigned char pool[] = {0x20, 0x31, 0x3F, 0x40, 0x41, 0x61, 0x7F,
                                0x80, 0x81, 0xA1, 0xA2, 0xA3, 0xA6, 0xB0,
                                0xD1, 0xD6, 0xD8, 0xE2, 0xFE, 0xFF};
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 24, '\0');
    for (char& c : text)
      c = random() % 4 == 0
              ? static_cast<char>(random() % 256)
              : static_cast<char>(pool[random() % std::size(pool)]);
    // A lead byte in front changes how the whole text splits, so the
    // property is asked of both splittings.
    for (const std::string& whole : {text, "\xD6" + text}) {
      std::string joined;
      for (std::size_t pos = 0; pos < whole.size();) {
        const std::size_t length = GbkCharLength(whole, pos);
        joined += ConvertToInitials(whole.substr(pos, length));
        pos += length;
      }
      ASSERT_EQ(ConvertToInitials(whole), joined) << "round " << round;
    }
  }
}

} // namespace
} // namespace qorvane
