#include "pinyin/PairTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qorvane {
namespace {

// A row of pieces, each an entry from a trail on to the next piece; an
// entry of 0 is a stretch of entries that differ from their neighbours,
// and kStretchOffset one of trails less 0x80.
struct Piece {
  unsigned from;
  unsigned char entry;
};

PairRow RowOf(const std::vector<Piece>& pieces) {
  PairRow row{};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const unsigned to = i + 1 < pieces.size() ? pieces[i + 1].from : 0x100;
    for (unsigned trail = pieces[i].from; trail < to; ++trail)
      row[trail - kFirstTrail] = static_cast<char>(
          pieces[i].entry == kStretchOffset ? trail - 0x80
          : pieces[i].entry == 0            ? 1 + trail % 2 * 4 + trail % 3
                                            : pieces[i].entry);
  }
  return row;
}

// The pairs a row leaves to be looked up: the fewest that three stretches
// allow, and every other pair given the row's own entry.
TEST(RowStretchesTest, LeaveTheFewestPairsToLookUp) {
  const unsigned char slow = static_cast<unsigned char>(kPairSlow);
  const struct {
    const char* row;
    std::vector<Piece> pieces;
    unsigned lookedUp;
  } cases[] = {
      {"one letter", {{0x40, 'A'}}, 0},
      {"two runs", {{0x40, 'A'}, {0xC5, 'B'}}, 0},
      {"three runs", {{0x40, 'N'}, {0xB6, 'O'}, {0xBE, 'P'}}, 0},
      {"GBK/3 before two runs", {{0x40, 0}, {0xA1, 'A'}, {0xC5, 'B'}}, 0x61},
      {"a gap between runs", {{0x40, 'X'}, {0x89, 0}, {0xB9, 'Y'}}, 0x30},
      {"a run, then entries of their own", {{0x40, 'Z'}, {0xFA, 0}}, 5},
      {"full-width forms kept", {{0x40, slow}, {0x81, kStretchOffset}}, 0},
      // Two of the runs, or the first and last entries alone.
      {"four runs", {{0x40, 'A'}, {0x70, 'B'}, {0xA0, 'C'}, {0xD0, 'D'}}, 0x60},
      {"no stretch", {{0x40, 0}}, kPairColumns - 2},
  };
  static FlatPairRows flat{};
  for (const auto& c : cases) {
    flat.rows[0x10] = RowOf(c.pieces);
    const RowStretches stretches = StretchesOfRows(flat);
    const unsigned lead = kFirstLead + 0x10;
    unsigned lookedUp = 0;
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
      const unsigned char entry = StretchEntry(stretches, lead, trail);
      if (entry == kStretchLooksUp)
        ++lookedUp;
      else
        EXPECT_EQ(entry, static_cast<unsigned char>(
                             flat.rows[0x10][trail - kFirstTrail]))
            << c.row << ", trail " << std::hex << trail;
    }
    EXPECT_EQ(lookedUp, c.lookedUp) << c.row;
  }
}

// For each column of row, the end of the longest stretch from it that
// stretches can give, one entry or trails less 0x80, found by trying each.
std::vector<unsigned> StretchEnds(const PairRow& row) {
  std::vector<unsigned> ends(kPairColumns);
  for (unsigned from = 0; from < kPairColumns; ++from) {
    bool same = true, offset = true;
    unsigned c = from;
    for (; c < kPairColumns; ++c) {
      const auto entry = static_cast<unsigned char>(row[c]);
      same = same && row[c] == row[from] && entry != kStretchLooksUp &&
             entry != kStretchOffset;
      offset =
          offset && c + kFirstTrail > 0x80 && entry == c + kFirstTrail - 0x80;
      if (!same && !offset)
        break;
    }
    ends[from] = c;
  }
  return ends;
}

// Against every choice of three stretches, on random rows of runs.
TEST(RowStretchesTest, NoChoiceLeavesFewer) {
  std::mt19937 random(2312);
  static FlatPairRows flat{};
  for (int round = 0; round < 300; ++round) {
    std::vector<Piece> pieces;
    for (unsigned from = kFirstTrail; from <= 0xFF; from += 1 + random() % 60)
      pieces.push_back(
          {from, static_cast<unsigned char>(random() % 4 == 0 ? kStretchOffset
                                                              : random() % 4)});
    const PairRow row = RowOf(pieces);
    flat.rows[0] = row;
    const RowStretches stretches = StretchesOfRows(flat);
    unsigned given = 0;
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
      given += StretchEntry(stretches, kFirstLead, trail) != kStretchLooksUp;
    const std::vector<unsigned> ends = StretchEnds(row);
    const auto whole = [&](unsigned from, unsigned to) {
      return from < to && ends[from] >= to ? to - from : 0;
    };
    unsigned best = 0;
    for (unsigned a = 0; a <= kPairColumns; ++a)
      for (unsigned b = a; b <= kPairColumns; ++b)
        best =
            std::max(best, whole(0, a) + whole(a, b) + whole(b, kPairColumns));
    ASSERT_EQ(given, best) << "round " << round;
  }
}

// On the coder's rows, the stretches give every pair they give its entry.
TEST(RowStretchesTest, AgreeWithTheCodersRows) {
  for (const FlatPairRows& flat : kCoderFlatRows) {
    const RowStretches stretches = StretchesOfRows(flat);
    for (unsigned lead = kFirstLead; lead <= unsigned(kLastLead); ++lead)
      for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
        const unsigned char entry = StretchEntry(stretches, lead, trail);
        const auto row = static_cast<unsigned char>(
            flat.rows[lead - kFirstLead][trail - kFirstTrail]);
        ASSERT_TRUE(entry == kStretchLooksUp || entry == row)
            << std::hex << lead << " " << trail;
      }
  }
}

} // namespace
} // namespace qorvane
