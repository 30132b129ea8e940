#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qorvane {

// GBK two-byte codes: lead bytes 0x81 to 0xFE, trail bytes 0x40 to 0xFE. The
// unused trail 0x7F keeps its column so that a cell's index is plain
// arithmetic.
inline constexpr int kFirstLead = 0x81, kLastLead = 0xFE;
inline constexpr int kFirstTrail = 0x40, kLastTrail = 0xFE;
inline constexpr int kCellRows = kLastLead - kFirstLead + 1;      // 126
inline constexpr int kCellColumns = kLastTrail - kFirstTrail + 1; // 191

/// Whether (lead, trail) has a cell: false for lead or trail 0xFF and for
/// trails below 0x40.
constexpr bool HasCell(unsigned lead, unsigned trail) {
  return lead - kFirstLead < unsigned(kCellRows) &&
         trail - kFirstTrail < unsigned(kCellColumns);
}

/// Index of the cell of (lead, trail), which must satisfy HasCell.
constexpr std::size_t CellIndex(unsigned lead, unsigned trail) {
  return (lead - kFirstLead) * std::size_t(kCellColumns) +
         (trail - kFirstTrail);
}

/// For every GBK two-byte code, the number of the syllable of the
/// character's reading in SyllableTable, or 0 where it has none.
extern const std::array<std::uint16_t, kCellRows * kCellColumns> CellTable;

} // namespace qorvane
