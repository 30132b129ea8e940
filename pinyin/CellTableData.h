#pragma once

// The cell table as a constant expression, for the few sources that derive
// per-pair tables from it at compile time. Every source that includes this
// evaluates the 20,000-line list once more (about a second), so the rest of
// the code reads the one CellTable object of CellTable.h.

#include "pinyin/CellTable.h"
#include "pinyin/SyllableTable.h"

namespace qorvane::detail {

struct CellReading {
  std::uint16_t code;
  std::uint16_t syllable;
};

// The readings are kept as a list of the codes that have one, a line each,
// so that a changed reading is a one-line change.
inline constexpr CellReading kCellReadings[] = {
#include "pinyin/CellTable.inc"
};

using CellArray = std::array<std::uint16_t, kCellRows * kCellColumns>;

constexpr CellArray BuildCellTable() {
  CellArray table{};
  for (CellReading reading : kCellReadings) {
    const unsigned lead = reading.code >> 8, trail = reading.code & 0xFF;
    // A throw here stops the build: a reading for a code without a cell, or
    // a number outside the syllables (394 is the empty one).
    if (!HasCell(lead, trail) || reading.syllable == 0 ||
        reading.syllable > kSyllableCount || reading.syllable == 394)
      throw "CellTable.inc: bad line";
    table[CellIndex(lead, trail)] = reading.syllable;
  }
  return table;
}

inline constexpr CellArray kCellTable = BuildCellTable();

} // namespace qorvane::detail
