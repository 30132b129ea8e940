#pragma once

// The initial of each two-byte code, one byte a pair, shared by the coder's
// initials and by Convert: the two agree on every pair but those of the
// GB 2312 level-1 span, where Convert takes the run's letter, so Convert
// keeps its own rows for those leads and points to these for the rest.

#include "pinyin/CellTable.h"
#include "pinyin/PairCode.h"
#include "pinyin/SyllableTable.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qorvane {

/// A row holds every trail byte from 0x40 to 0xFF, 0xFF included, so that
/// any pair is one index.
inline constexpr int kPairColumns = 0x100 - kFirstTrail; // 192

/// What an entry holds besides the one byte that the pair gives. A one-byte
/// code in a table is always a byte 0x01-0x7F, so that the marks, which all
/// have the high bit, are told from codes by that bit alone.
inline constexpr char kPairSlow = static_cast<char>(0x82); ///< anything else: ask PutPairCode
inline constexpr char kPairUnknown = static_cast<char>(0x80); ///< no reading
inline constexpr char kPairNothing = static_cast<char>(0x81); ///< no code

using PairRow = std::array<char, kPairColumns>;

/// The entry of (lead, trail) for a code made of one byte a pair under
/// options (pcMarkUnknown aside, which kPairUnknown leaves open), derived
/// from the pair rule on the cell table cells.
template <class Cells>
constexpr char PairEntry(const Cells& cells, unsigned lead, unsigned trail,
                         std::int32_t options) {
  char plain[kMaxPairCodeLength] = {}, marked[kMaxPairCodeLength] = {};
  const auto l = static_cast<unsigned char>(lead);
  const auto t = static_cast<unsigned char>(trail);
  const auto options0 = options & ~pcMarkUnknown;
  const long n = detail::PutPairCodeOn(cells, l, t, options0, plain) - plain;
  const long m =
      detail::PutPairCodeOn(cells, l, t, options0 | pcMarkUnknown, marked) -
      marked;
  if (n == 0)
    return m == 0 ? kPairNothing : kPairUnknown; // m == 1: the "?"
  if (n == 1 && m == 1 && plain[0] == marked[0] &&
      static_cast<unsigned char>(plain[0]) - 1u < 0x7Fu) // 0x01-0x7F
    return plain[0];
  return kPairSlow;
}

struct PairRows {
  PairRow rows[kCellRows]; ///< lead 0x81 first
};

/// The rows of every lead one after the other, so that a pair is one index,
/// (lead - 0x81) * kPairColumns + trail - 0x40, and 3 bytes after them, so
/// that a 4-byte load at any index stays inside.
struct FlatPairRows {
  PairRow rows[kCellRows];
  char after[3];
};

/// kCoderRows[keepAll] as flat rows.
extern const FlatPairRows kCoderFlatRows[2];

/// Each lead's row as three stretches of trails one after the other, for
/// the AVX-512 loop: most rows are one or a few stretches where every
/// entry is the same (a run of GB 2312 level 1 under Convert, a row of
/// punctuation without a code) or is its trail less 0x80 (the full-width
/// forms kept), so that a pair's entry is found from its lead in registers
/// and only the pairs of the other stretches need a load from the rows.
/// Indexed by lead - 0x81; the last two of each 128 stand for no lead.
struct RowStretches {
  unsigned char firstLast[128];  ///< the first stretch's last trail
  unsigned char secondLast[128]; ///< the second's; 0xFF where it ends the row
  unsigned char entry[3][128];   ///< each stretch's entry, or a mark below
};

/// A stretch's entry that is no entry: its pairs are looked up in the rows,
/// or each gives its trail less 0x80. An entry of the rows is never either.
inline constexpr unsigned char kStretchLooksUp = 0x00, kStretchOffset = 0xFF;

/// The entry that stretches give the pair (lead, trail), as the AVX-512
/// loop finds it: kStretchLooksUp where the rows must say.
constexpr unsigned char StretchEntry(const RowStretches& stretches,
                                     unsigned lead, unsigned trail) {
  const unsigned row = lead - kFirstLead;
  const unsigned char entry =
      trail > stretches.secondLast[row]  ? stretches.entry[2][row]
      : trail > stretches.firstLast[row] ? stretches.entry[1][row]
                                         : stretches.entry[0][row];
  return entry == kStretchOffset ? static_cast<unsigned char>(trail - 0x80)
                                 : entry;
}

/// The stretches of flat's rows: for each row the three (some of them
/// empty) that leave the fewest pairs to look up.
constexpr RowStretches StretchesOfRows(const FlatPairRows& flat) {
  RowStretches stretches{};
  constexpr unsigned n = kPairColumns;
  for (unsigned row = 0; row < 128; ++row) {
    stretches.firstLast[row] = stretches.secondLast[row] = 0xFF;
    if (row >= unsigned(kCellRows))
      continue;
    const PairRow& entries = flat.rows[row];
    const auto offset = [&](unsigned column) {
      const unsigned trail = column + kFirstTrail;
      return trail > 0x80 &&
             static_cast<unsigned char>(entries[column]) == trail - 0x80;
    };
    const auto usable = [&](unsigned column) {
      const auto e = static_cast<unsigned char>(entries[column]);
      return e != kStretchLooksUp && e != kStretchOffset;
    };
    // From each column on, the end of the longest stretch of one entry,
    // and of one of either kind.
    unsigned sameEnd[n] = {}, end[n] = {}, offsetEnd = n;
    for (unsigned c = n; c-- > 0;) {
      sameEnd[c] = !usable(c)                                  ? c
                   : c + 1 < n && entries[c] == entries[c + 1] ? sameEnd[c + 1]
                                                               : c + 1;
      offsetEnd = !offset(c)                   ? c
                  : c + 1 < n && offset(c + 1) ? offsetEnd
                                               : c + 1;
      end[c] = sameEnd[c] > offsetEnd ? sameEnd[c] : offsetEnd;
    }
    const auto whole = [&](unsigned from, unsigned to) {
      return from < to && end[from] >= to ? to - from : 0u;
    };
    // The third stretch is covered from its least start on; for each end
    // of the first, the best second stretch follows from that.
    unsigned lastStart = n;
    while (lastStart > 0 && end[lastStart - 1] >= n)
      --lastStart;
    unsigned best = 0, first = n, second = n;
    for (unsigned a = 0; a <= n; ++a) {
      // The second stretch's end, and what the two after the first cover
      // (nothing where the first is the whole row).
      unsigned b = n, rest = 0;
      if (a < n) {
        if (end[a] >= lastStart)
          b = a > lastStart ? a : lastStart, rest = n - a;
        else if (n - lastStart >= end[a] - a)
          b = lastStart, rest = n - lastStart;
        else
          b = end[a], rest = end[a] - a;
      }
      if (const unsigned covered = whole(0, a) + rest; covered > best)
        best = covered, first = a, second = b;
    }
    const auto entryOf = [&](unsigned from, unsigned to) -> unsigned char {
      if (whole(from, to) == 0)
        return kStretchLooksUp;
      return sameEnd[from] >= to ? static_cast<unsigned char>(entries[from])
                                 : kStretchOffset;
    };
    // A pair is of the second stretch when its trail is past firstLast,
    // of the third when past secondLast; a column of n is past the row.
    stretches.firstLast[row] =
        static_cast<unsigned char>(first + kFirstTrail - 1);
    stretches.secondLast[row] =
        static_cast<unsigned char>(second + kFirstTrail - 1);
    stretches.entry[0][row] = entryOf(0, first);
    stretches.entry[1][row] = entryOf(first, second);
    stretches.entry[2][row] = entryOf(second, n);
  }
  return stretches;
}

/// Every lead's row of the initials code without pcKeepAll (row 0xA3 keeps
/// letters and digits only).
extern const PairRows kPairInitials;

/// Row 0xA3 under pcKeepAll: every full-width form as its ASCII byte.
extern const PairRow kFullWidthKept;

/// The row of each lead byte for the initials coder, without and with
/// pcKeepAll. Bytes that are no lead point to a row they never read.
extern const std::array<const char*, 256> kCoderRows[2];

/// A code of up to six bytes (a syllable upper-cased) in eight, its length
/// in the last, so that writing one is a copy of fixed size and one load
/// gives both; the bytes past the code are written too, and what comes
/// next overwrites them.
struct SyllablePiece {
  char text[6];
  std::uint8_t byRule; ///< 1 where the pair's rule gives the code instead
  std::uint8_t length;
};
static_assert(sizeof(SyllablePiece) == 8 && kMaxPairCodeLength <= 6);

/// A piece's eight bytes as one word, and its fields from that word.
inline std::uint64_t PieceWord(const SyllablePiece& piece) {
  std::uint64_t word;
  std::memcpy(&word, &piece, 8);
  return word;
}
inline std::size_t PieceLength(std::uint64_t word) {
  return std::endian::native == std::endian::little ? word >> 56 : word & 0xFF;
}
inline bool PieceByRule(std::uint64_t word) {
  return (std::endian::native == std::endian::little ? word >> 48 : word >> 8) &
         0xFF;
}

/// Writes the piece word whole at out and returns the end of its code.
inline char* PutPiece(std::uint64_t word, char* out) {
  std::memcpy(out, &word, 8);
  return out + PieceLength(word);
}

/// The pieces of the whole-syllable code, without and with pcMarkUnknown:
/// each syllable by its number (0 for none, a piece of nothing), then each
/// one-byte code from kPieceOfByte on, then the code of a pair without a
/// reading or code (nothing, or "?"), then one of no length that leaves
/// the code to the pair's rule.
inline constexpr unsigned kPieceOfByte = kSyllableCount + 1;
inline constexpr unsigned kPieceOfUnknown = kPieceOfByte + 0x80;
inline constexpr unsigned kPieceOfRule = kPieceOfUnknown + 1;
using Pieces = std::array<SyllablePiece, kPieceOfRule + 1>;
extern const Pieces kPieces[2];

/// The number of every pair's piece: its syllable, or for a pair without a
/// reading its code without pcKeepAll (one byte or none), or
/// kPieceOfUnknown, or kPieceOfRule. Row kCellRows is row 0xA3 under
/// pcKeepAll, every full-width form as its ASCII byte.
struct PairPieces {
  std::uint16_t rows[kCellRows + 1][kPairColumns];
};
extern const PairPieces kPairPieces;

} // namespace qorvane
