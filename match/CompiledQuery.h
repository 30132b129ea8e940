#pragma once

// A query as the walk over a text uses it: for each symbol and syllable,
// the places of the query where it may be taken, as bit sets. Bit q of the
// walk's state says that the run so far has spelt the query's first q
// letters; bit m (the query's length) that it has spelt all of them.

#include "match/MatchChars.h"
#include "readings/ReadingSyllables.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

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
  Bits done{}; ///< bit m
};

struct CompiledQuery {
  std::string letters; ///< lower case, without spaces and apostrophes
  std::unique_ptr<QueryMasks<NarrowBits>> narrow; ///< or
  std::unique_ptr<QueryMasks<WideBits>> wide;
};

} // namespace qorvane
