/*
 * Checks CellTable, which gives the syllable number of each GBK code by CellIndex of its lead and
 * trail bytes, with 0 meaning no reading. The tests count the read cells of each zone, keep every
 * number within kSyllableCount and off the unused syllables, and spot-check single cells against
 * SyllableText. They also check that level 1 follows ReadingOrderKey, except for the 44 codes of
 * kOutOfOrder, and that syllables 404 and 405 occupy only their own runs there. Cell is the helper
 * the tests share.
 */
#include "pinyin/CellTable.h"
#include "pinyin/ReadingOrder.h"
#include "pinyin/SyllableTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {
namespace {

// Splits a code into its lead (high byte) and trail (low byte): 0xB0A1 gives lead 0xB0 and trail
// 0xA1, whose cell holds syllable 1, "a".
unsigned Cell(unsigned code) {
  return CellTable[CellIndex(code >> 8, code & 0xFF)];
}

// A block of codes: lead bytes and trail bytes, both inclusive.
struct Block {
  unsigned firstLead, lastLead, firstTrail, lastTrail;
};

// Returns how many distinct codes in the blocks have a nonzero cell, that is, a reading.
int CountReadings(const std::vector<Block>& blocks) {
  // Blocks of one zone may overlap (trail 0x7F lies in every row); count a
  // code once.
  std::set<unsigned> read;
  for (const Block& b : blocks)
    for (unsigned lead = b.firstLead; lead <= b.lastLead; ++lead)
      for (unsigned trail = b.firstTrail; trail <= b.lastTrail; ++trail)
        if (Cell(lead << 8 | trail) != 0)
          read.insert(lead << 8 | trail);
  return int(read.size());
}

TEST(CellTableTest, ReadingsPerZone) {
  struct Zone {
    const char* name;
    std::vector<Block> blocks;
    int readings;
  };
  // Level 1 spans 39 full rows of 94 trails (0xB0 to 0xD6), which is 3666 codes, plus 89 in row
  // 0xD7, which makes 3755; 3753 means exactly two of them are unread. Level 2 has 32 rows of 94,
  // which is 3008, so its 3007 leaves one code unread. Every other zone must have no reading at
  // all.
  const Zone zones[] = {
      {"GB 2312 level 1",
       {{0xB0, 0xD6, 0xA1, 0xFE}, {0xD7, 0xD7, 0xA1, 0xF9}},
       3753},
      {"GB 2312 level 2", {{0xD8, 0xF7, 0xA1, 0xFE}}, 3007},
      {"symbol rows 0xA1-0xA9, whole", {{0xA1, 0xA9, 0x40, 0xFE}}, 0},
      {"row 0xFE, whole", {{0xFE, 0xFE, 0x40, 0xFE}}, 0},
      {"trail 0x7F", {{0x81, 0xFE, 0x7F, 0x7F}}, 0},
      {"user-defined areas",
       {{0xAA, 0xAF, 0xA1, 0xFE},
        {0xF8, 0xFE, 0xA1, 0xFE},
        {0xA1, 0xA7, 0x40, 0xA0}},
       0},
      {"0xD7FA-0xD7FE", {{0xD7, 0xD7, 0xFA, 0xFE}}, 0},
      {"0xFD9C-0xFDA0", {{0xFD, 0xFD, 0x9C, 0xA0}}, 0},
  };
  for (const Zone& zone : zones)
    EXPECT_EQ(CountReadings(zone.blocks), zone.readings) << zone.name;
}

TEST(CellTableTest, NoCellTakesAnUnusedSyllable) {
  // No cell may hold any of these syllable numbers; 0 is not listed because it marks a cell
  // without a reading.
  const std::set<unsigned> unused = {165, 394, 401, 402,
                                     403}; // lia, empty, jv qv xv
  // Walks every cell the table holds, whether the code is read or not.
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const unsigned n = CellTable[CellIndex(lead, trail)];
      // The bound is inclusive, so kSyllableCount itself is a valid syllable number.
      EXPECT_LE(n, unsigned(kSyllableCount)) << std::hex << lead << trail;
      EXPECT_FALSE(unused.count(n))
          << std::hex << lead << trail << ' ' << std::dec << n;
    }
}

TEST(CellTableTest, TellingCells) {
  struct Telling {
    unsigned code;
    unsigned syllable;
    std::string_view text;
  };
  // The cells span level 1, level 2 and codes outside GB 2312 (0x8140, 0xAA40, 0x8760, 0x8648).
  // 0xB8F8 expects 0, so its empty text is never compared.
  const Telling cells[] = {
      {0x8140, 354, "yu"},    {0xAA40, 148, "ku"},    {0xB0A1, 1, "a"},
      {0xD7F9, 393, "zuo"},   {0xD8A1, 40, "chu"},    {0xF7FE, 367, "zha"},
      {0xD6D0, 376, "zhong"}, {0xB9FA, 104, "guo"},   {0xB3A4, 370, "zhang"},
      {0xD0D0, 108, "hang"},  {0xBBB9, 119, "huan"},  {0xBEF5, 128, "jiao"},
      {0xC1CB, 161, "le"},    {0xD6D8, 376, "zhong"}, {0xB1A1, 10, "bao"},
      {0xC2CA, 404, "lv"},    {0xC5AE, 405, "nv"},    {0xC2D4, 177, "lue"},
      {0xB7F1, 85, "fou"},    {0xBBF7, 92, "ji"},     {0xC7C5, 127, "qiao"},
      {0xD1FC, 220, "yao"},   {0xDAC0, 395, "ei"},    {0xE0C7, 398, "dia"},
      {0x8760, 396, "m"},     {0x8648, 397, "n"},     {0xB8F8, 0, ""},
  };
  for (const Telling& cell : cells) {
    EXPECT_EQ(Cell(cell.code), cell.syllable) << std::hex << cell.code;
    // SyllableText is consulted only for a read cell.
    if (cell.syllable != 0) {
      EXPECT_EQ(SyllableText(cell.syllable), cell.text) << cell.syllable;
    }
  }
}

// 佛 (fo) and 给 (gei) stand where those syllables would fall in level 1;
// 髟 sits among read level-2 neighbours.
TEST(CellTableTest, HanziWithoutReadingBetweenReadNeighbours) {
  struct Unread {
    unsigned code;
    std::string_view missing; // the syllable it would take, if any
    unsigned before, after;   // syllables of the codes either side
  };
  const Unread unread[] = {
      {0xB7F0, "fo", 83, 85},  // 凤 佛 否
      {0xB8F8, "gei", 91, 93}, // 各 给 根
      {0xF7D4, "", 352, 154},  // 饔 髟 髡
  };
  for (const Unread& u : unread) {
    EXPECT_EQ(Cell(u.code), 0u) << std::hex << u.code;
    // None of these codes sits at a row's edge, so code − 1 and code + 1 are its neighbours in the
    // same row.
    EXPECT_EQ(Cell(u.code - 1), u.before) << std::hex << u.code;
    EXPECT_EQ(Cell(u.code + 1), u.after) << std::hex << u.code;
    // 髟 has no syllable it would take, so only its neighbours are checked.
    if (!u.missing.empty()) {
      EXPECT_LT(ReadingOrderKey(SyllableText(u.before)),
                ReadingOrderKey(u.missing));
      EXPECT_LT(ReadingOrderKey(u.missing),
                ReadingOrderKey(SyllableText(u.after)));
    }
  }
}

// Level 1 runs through the syllables in reading order, but for these
// characters, each of which keeps a reading other than its place implies.
struct OutOfOrder {
  unsigned code;
  // before and after are the syllables of the nearest read, in-order codes below and above it.
  std::string_view syllable, before, after; // its own; the order's around it
};
constexpr OutOfOrder kOutOfOrder[] = {
    {0xB0D2, "pa", "ba", "ba"},         {0xB1D9, "pi", "bi", "bi"},
    {0xB2B7, "bo", "bu", "bu"},         {0xB3A4, "zhang", "chang", "chang"},
    {0xB3D7, "shi", "chi", "chi"},      {0xB4B1, "zhuang", "chuang", "chuang"},
    {0xB4C2, "chao", "chuo", "ci"},     {0xB5D4, "zhai", "di", "di"},
    {0xB5F7, "tiao", "diao", "die"},    {0xB6DA, "tun", "dun", "dun"},
    {0xB8AC, "pu", "fu", "fu"},         {0xB8F2, "ha", "ge", "ge"},
    {0xBABB, "ben", "han", "hang"},     {0xBAD1, "mo", "he", "he"},
    {0xBCF7, "kan", "jian", "jian"},    {0xBDC4, "yao", "jiao", "jiao"},
    {0xBDDB, "ju", "jie", "jie"},       {0xBDE5, "ji", "jie", "jie"},
    {0xBEF5, "jiao", "jue", "jue"},     {0xBFA9, "ge", "ka", "kai"},
    {0xC1A9, "liang", "li", "lian"},    {0xC1CB, "le", "liao", "liao"},
    {0xC6D9, "bao", "pu", "qi"},        {0xC9B2, "cha", "sha", "sha"},
    {0xCAB2, "shen", "shi", "shi"},     {0xCBC6, "shi", "si", "si"},
    {0xCBDE, "xiu", "su", "su"},        {0xCFB3, "xian", "xi", "xi"},
    {0xCFC3, "sha", "xia", "xia"},      {0xCFF7, "xue", "xiao", "xiao"},
    {0xD0AE, "jia", "xie", "xie"},      {0xD0D0, "hang", "xing", "xing"},
    {0xD0F3, "chu", "xu", "xu"},        {0xD3F5, "xu", "yu", "yu"},
    {0xD4BF, "yao", "yue", "yue"},      {0xD4F8, "ceng", "zeng", "zeng"},
    {0xD5A4, "shan", "zha", "zha"},     {0xD5A6, "za", "zha", "zha"},
    {0xD6A1, "zhen", "zheng", "zheng"}, {0xD7A6, "zhao", "zhua", "zhuai"},
    {0xD7AC, "zuan", "zhuan", "zhuan"}, {0xD7C5, "zhe", "zhuo", "zhuo"},
    {0xD7D0, "zai", "zi", "zi"},        {0xD7F5, "zha", "zuo", "zuo"},
};
// Keeps the table in step with the 3753 − 44 that the level-1 test expects.
static_assert(std::size(kOutOfOrder) == 44);

const OutOfOrder* FindOutOfOrder(unsigned code) {
  for (const OutOfOrder& o : kOutOfOrder)
    if (o.code == code)
      return &o;
  return nullptr;
}

TEST(CellTableTest, Level1FollowsReadingOrderButForItsExceptions) {
  std::vector<unsigned> inOrder; // read, and not listed out of order
  // lower_bound below needs inOrder to be ascending, which holds only if Level1Codes yields codes
  // in rising order.
  for (unsigned code : Level1Codes())
    if (Cell(code) != 0 && !FindOutOfOrder(code))
      inOrder.push_back(code);
  // 3753 read level-1 codes minus the 44 exceptions leaves 3709.
  ASSERT_EQ(inOrder.size(), 3753u - 44u);
  auto key = [](unsigned code) {
    return ReadingOrderKey(SyllableText(Cell(code)));
  };
  // Keys must never decrease along the codes; equal keys are allowed for runs of one syllable.
  for (std::size_t i = 1; i < inOrder.size(); ++i)
    EXPECT_LE(key(inOrder[i - 1]), key(inOrder[i]))
        << std::hex << inOrder[i - 1] << ' ' << inOrder[i];

  for (const OutOfOrder& o : kOutOfOrder) {
    ASSERT_NE(Cell(o.code), 0u) << std::hex << o.code;
    EXPECT_EQ(SyllableText(Cell(o.code)), o.syllable) << std::hex << o.code;
    // o.code is not in inOrder, so this is the first in-order code above it; the one before is the
    // nearest below.
    const auto next = std::lower_bound(inOrder.begin(), inOrder.end(), o.code);
    // Each exception must have an in-order neighbour on both sides for the dereferences that
    // follow.
    ASSERT_TRUE(next != inOrder.begin() && next != inOrder.end());
    EXPECT_EQ(SyllableText(Cell(*(next - 1))), o.before) << std::hex << o.code;
    EXPECT_EQ(SyllableText(Cell(*next)), o.after) << std::hex << o.code;
    // Each of them does break the order.
    const std::string own = ReadingOrderKey(o.syllable);
    // The exception's own key must fall outside the span from before to after; otherwise it would
    // not break the order.
    EXPECT_FALSE(ReadingOrderKey(o.before) <= own &&
                 own <= ReadingOrderKey(o.after))
        << std::hex << o.code;
  }
}

TEST(CellTableTest, Level1SpellsUmlautOnlyForItsLvAndNvCharacters) {
  struct Run {
    unsigned syllable, first, last;
  };
  // The first run covers 14 codes, 0xC2BF through 0xC2CC; the second run is a single code.
  const Run runs[] = {{404, 0xC2BF, 0xC2CC},  // 驴 to 绿
                      {405, 0xC5AE, 0xC5AE}}; // 女
  for (const Run& run : runs) {
    std::vector<unsigned> found, expected;
    // Found is built in Level1Codes order and compared with the ascending expected list, so both
    // the set of codes and their order must match.
    for (unsigned code : Level1Codes())
      if (Cell(code) == run.syllable)
        found.push_back(code);
    for (unsigned code = run.first; code <= run.last; ++code)
      expected.push_back(code);
    EXPECT_EQ(found, expected) << SyllableText(run.syllable);
  }
}

} // namespace
} // namespace qorvane
