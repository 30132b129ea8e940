#pragma once

// What each character of a text may take from a pinyin query: the symbols
// (an initial letter, an ASCII letter or digit) and the whole syllables of
// its readings.

#include "pinyin/CellTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qorvane {

/// The symbols of a query: digits 0 to 9, then the letters a to z.
inline constexpr unsigned kQuerySymbols = 36;

/// The symbol of an ASCII letter (either case) or digit, or -1.
constexpr int QuerySymbol(unsigned char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z')
    return c - 'A' + 10;
  return -1;
}

/// How a character takes part in a run.
enum class MatchRole : std::uint8_t {
  kBreaks,       ///< it cannot be spelt: a run cannot cross it
  kTakesNothing, ///< a space, punctuation or a symbol: a run passes it
  kTakes,        ///< a symbol or a syllable of the query
};

struct MatchChar {
  std::uint64_t symbols : kQuerySymbols; ///< bit k: symbol k
  std::uint64_t syllables : 26; ///< where its list starts in the table's
  std::uint64_t role : 2;       ///< a MatchRole
};

/// The character of each GBK two-byte code, by cell, and the lists of
/// syllable numbers that they point into, each ended by 0; made on first
/// use.
struct MatchTable {
  std::vector<MatchChar> cells;
  std::vector<std::uint16_t> syllables;

  const std::uint16_t* SyllablesOf(MatchChar c) const {
    return syllables.data() + c.syllables;
  }
  /// The pair (lead, trail), which must have a cell.
  MatchChar Pair(unsigned lead, unsigned trail) const {
    return cells[CellIndex(lead, trail)];
  }
};

const MatchTable& BuiltInMatchTable();

/// A character of one byte: an ASCII letter or digit takes itself, other
/// ASCII takes nothing, any other byte breaks a run.
constexpr MatchChar ByteMatchChar(unsigned char byte) {
  const int symbol = QuerySymbol(byte);
  if (symbol >= 0)
    return {std::uint64_t{1} << symbol, 0,
            static_cast<std::uint64_t>(MatchRole::kTakes)};
  return {0, 0,
          static_cast<std::uint64_t>(byte < 0x80 ? MatchRole::kTakesNothing
                                                 : MatchRole::kBreaks)};
}

/// The longest spelling of a reading syllable, in letters.
inline constexpr std::size_t kMaxSpelling = 6;

/// The spellings of reading syllable n that a query may use: the syllable
/// table's (ju, que: no reading takes its jv, qv or xv), and lve and nve
/// beside lue and nue; the second is empty where there is one.
struct SyllableSpellings {
  std::string_view first, second;
};
SyllableSpellings SpellingsOf(unsigned syllable);

} // namespace qorvane
