/*
 * Pins the syllable table's shape: each entry's letters and length, the single empty entry, the
 * absence of repeats, fixed numbers for chosen entries, and alphabetical order of entries 1 to 393
 * apart from four.
 */
#include "pinyin/SyllableTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qorvane {
namespace {

TEST(SyllableTableTest, EntriesAreLowerCaseAndAtMostSixLetters) {
  for (int n = 1; n <= kSyllableCount; ++n) {
    const std::string_view text = SyllableText(n);
    EXPECT_LE(text.size(), 6u) << n;
    for (char c : text)
      EXPECT_TRUE(c >= 'a' && c <= 'z') << n << ' ' << text;
  }
}

TEST(SyllableTableTest, OnlyEntry394IsEmptyAndNoneRepeats) {
  std::set<std::string_view> seen;
  for (int n = 1; n <= kSyllableCount; ++n) {
    // Both checks run for every number, so a second empty entry fails twice: here, and again as a
    // repeat of entry 394's empty text.
    EXPECT_EQ(SyllableText(n).empty(), n == 394) << n;
    EXPECT_TRUE(seen.insert(SyllableText(n)).second) << SyllableText(n);
  }
}

// The cell table refers to syllables by number, so the numbering is
// pinned: first, last, the four that stand out of alphabetical order, and
// the entries appended after zuo.
TEST(SyllableTableTest, NumberingIsFixed) {
  const std::pair<int, std::string_view> pinned[] = {
      {1, "a"},     {84, "fu"},   {85, "fou"},  {91, "ge"},   {92, "ji"},
      {93, "gen"},  {104, "guo"}, {127, "qiao"}, {128, "jiao"}, {165, "lia"},
      {177, "lue"}, {220, "yao"}, {354, "yu"},  {376, "zhong"}, {393, "zuo"},
      {395, "ei"},  {396, "m"},   {397, "n"},   {398, "dia"}, {399, "cen"},
      {400, "nou"}, {401, "jv"},  {402, "qv"},  {403, "xv"},  {404, "lv"},
      {405, "nv"}};
  for (const auto& [n, text] : pinned)
    EXPECT_EQ(SyllableText(n), text) << n;
}

TEST(SyllableTableTest, FirstEntriesRunAlphabeticallyButForFourLateAdditions) {
  const std::set<int> outOfPlace = {85, 92, 127, 220};
  std::string_view previous;
  // previous starts as the empty view, which sorts before any non-empty text, so entry 1 passes.
  // Skipped entries leave previous unchanged, so for example entry 86 (ga) is compared with entry
  // 84 (fu).
  for (int n = 1; n <= 393; ++n) {
    if (outOfPlace.count(n))
      continue;
    EXPECT_LT(previous, SyllableText(n)) << n;
    previous = SyllableText(n);
  }
}

} // namespace
} // namespace qorvane
