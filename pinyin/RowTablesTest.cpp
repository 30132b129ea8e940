/*
 * Tests the two row lookups against chosen trail bytes: NumberRowText at the edges of each run of
 * row 0xA2 and in the gaps between runs, and GreekRowText for both letter cases of row 0xA6 and
 * for the codes around them.
 */
#include "pinyin/RowTables.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

TEST(NumberRowTableTest, NumbersEachRunFromOne) {
  // Each run's first code, its tenth and, where the run is long enough, its last; for example 0xC4
  // is the twentieth code of the run that starts at 0xB1.
  const std::pair<unsigned, std::string_view> cases[] = {
      {0xA1, "1"},  {0xAA, "10"}, // ⅰ ⅹ
      {0xB1, "1"},  {0xBA, "10"}, {0xC4, "20"}, // ⒈ ⒑ ⒛
      {0xC5, "1"},  {0xCE, "10"}, {0xD8, "20"}, // ⑴ ⑽ ⒇
      {0xD9, "1"},  {0xE2, "10"},               // ① ⑩
      {0xE5, "1"},  {0xEE, "10"},               // ㈠ ㈩
      {0xF1, "1"},  {0xFA, "10"}, {0xFC, "12"}, // Ⅰ Ⅹ Ⅻ
  };
  for (const auto& [trail, digits] : cases)
    EXPECT_EQ(NumberRowText(trail), digits) << std::hex << trail;
}

TEST(NumberRowTableTest, CodesBetweenTheRunsAreEmpty) {
  const unsigned gaps[] = {0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xE3,
                           0xE4, 0xEF, 0xF0, 0xFD, 0xFE};
  for (unsigned trail : gaps)
    EXPECT_EQ(NumberRowText(trail), "") << std::hex << trail;
  int filled = 0;
  for (unsigned trail = 0xA1; trail <= 0xFE; ++trail)
    filled += !NumberRowText(trail).empty();
  // The run lengths 10+20+20+10+10+12 add up to 82, so exactly the twelve gap codes listed above
  // are empty out of the row's 94.
  EXPECT_EQ(filled, 94 - 12);
}

TEST(GreekRowTableTest, CapitalAndSmallLetterReadAlike) {
  for (unsigned k = 0; k < 24; ++k)
    EXPECT_EQ(GreekRowText(0xA1 + k), GreekRowText(0xC1 + k)) << k;
  EXPECT_EQ(GreekRowText(0xA8), "th"); // Θ
  EXPECT_EQ(GreekRowText(0xC8), "th"); // θ
  EXPECT_EQ(GreekRowText(0xA7), "e");  // Η reads like Ε
  EXPECT_EQ(GreekRowText(0xA5), "e");
  EXPECT_EQ(GreekRowText(0xD8), "o"); // ω reads like ο
  EXPECT_EQ(GreekRowText(0xD5), "ph");
}

TEST(GreekRowTableTest, OtherCodesOfTheRowAreEmpty) {
  // 0xB9 and 0xD9 lie one past each letter block, 0xA0 and 0xC0 one before, and 0x40 and 0xFF fall
  // outside 0xA1-0xFE.
  for (unsigned trail : {0x40u, 0xA0u, 0xB9u, 0xC0u, 0xD9u, 0xE0u, 0xFEu, 0xFFu})
    EXPECT_EQ(GreekRowText(trail), "") << std::hex << trail;
}

} // namespace
} // namespace qorvane
