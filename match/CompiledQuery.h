#pragma once

// A query as the walk over a text uses it: for each symbol, syllable and
// hanzi, the places of the query where it may be taken, as bit sets. Bit q
// of the walk's state says that the run so far has spelt the query's first
// q letters (a hanzi of the query counts as one); bit m (the query's
// length) that it has spelt all of them.

#include "match/MatchChars.h"
#include "readings/ReadingSyllables.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <qorvane/Match.h>

namespace qorvane {

/// Bit sets of a query of up to 63 letters, and of any longer one.
using NarrowBits = std::uint64_t;
using WideBits = std::bitset<kMaxQueryLetters + 1>;

template <class Bits> struct QueryMasks {
  /// Bit q: letter q of the query is the symbol.
  std::array<Bits, kQuerySymbols> symbol{};
  /// Bit q: a spelling of the syllable starts at letter q of the query.
  std::array<Bits, kReadingSyllableCount + 1> whole{};
  /// Bit q: the query's letters from q to its end begin a spelling of the
  /// syllable and are fewer than it has.
  std::array<Bits, kReadingSyllableCount + 1> prefix{};
  /// Each syllable's length in letters.
  std::array<std::uint8_t, kReadingSyllableCount + 1> length{};
  /// Each hanzi of the query, by code point in order, and bit q: place q
  /// of the query is that hanzi.
  std::vector<std::pair<char32_t, Bits>> hanzi;
  Bits done{}; ///< bit m

  /// The places of the query that are the character ch.
  Bits Own(char32_t ch) const {
    for (const auto& [h, bits] : hanzi)
      if (h == ch)
        return bits;
    return Bits{};
  }
};

/// Where a hanzi stands in CompiledQuery::letters.
inline constexpr char kHanziPlace = '*';

struct CompiledQuery {
  /// Lower case, without spaces and apostrophes, kHanziPlace for a hanzi.
  std::string letters;
  std::unique_ptr<QueryMasks<NarrowBits>> narrow; ///< or
  std::unique_ptr<QueryMasks<WideBits>> wide;
};

} // namespace qorvane
