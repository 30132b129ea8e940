#include "CellTable.h"
#include "SyllableTable.h"

namespace qorvane {
namespace {

struct CellReading {
  std::uint16_t code;
  std::uint16_t syllable;
};

// The readings are kept as a list of the codes that have one, a line each,
// so that a changed reading is a one-line change.
constexpr CellReading kCellReadings[] = {
#include "CellTable.inc"
};

constexpr std::array<std::uint16_t, kCellRows * kCellColumns> BuildCellTable() {
  std::array<std::uint16_t, kCellRows * kCellColumns> table{};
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

} // namespace

constinit const std::array<std::uint16_t, kCellRows* kCellColumns> CellTable =
    BuildCellTable();

} // namespace qorvane
