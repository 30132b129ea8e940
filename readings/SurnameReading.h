#pragma once

// The names mode's surname step: how the first hanzi of a name is read,
// shared by the reading walk and the code loops' fast path so that both
// read a surname alike.

#include "readings/PhraseTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qorvane {

/// The surname at the start of a name: size bytes, one syllable a hanzi.
struct SurnameReading {
  std::size_t size;
  std::array<std::uint16_t, kMaxPhraseChars> syllables;
};

/// The longest listed surname (tools/reading_tables/lists/surnames.txt) that text starts with,
/// read as the list reads it; else the first hanzi alone by its reading out
/// of context (0 where it has none). Either way never the start of a
/// built-in phrase: 单 of 单田芳 is the surname shan, not dan of 单田.
/// text starts with a pair that has a cell.
SurnameReading ReadSurname(std::string_view text);

} // namespace qorvane
