#pragma once

// The zones of GBK's two-byte codes, as the cell table counts them.

#include "pinyin/CellTable.h"

#include <cstddef>

namespace qorvane {

// Every code of the table's rectangle (lead 0x81-0xFE, trail 0x40-0xFE)
// lies in exactly one zone.
enum Zone {
  kGbk3,
  kSymbolRows,
  kGbk5,
  kLevel1,
  kLevel2,
  kGbk4,
  kUserDefined,
  kTrail7F,
  kZoneCount
};

inline constexpr const char* kZoneNames[kZoneCount] = {
    "GBK/3 hanzi",
    "GBK/1 symbol rows",
    "GBK/5 symbols",
    "GB 2312 level 1",
    "GB 2312 level 2",
    "GBK/4 hanzi",
    "user-defined areas and 0xD7FA-0xD7FE",
    "trail byte 0x7F"};

/// The zone of a two-byte code of the rectangle.
Zone ZoneOf(unsigned code);

/// GBK/4 codes that hold no hanzi reading although iconv gives them a
/// character: row 0xFE (compatibility ideographs and codes left unassigned)
/// and the compatibility ideographs 0xFD9C-0xFDA0.
bool IsUnreadGbk4(unsigned code);

inline constexpr unsigned kFo = 0xB7F0, kGei = 0xB8F8; // 佛 and 给

inline constexpr std::size_t kCellCount = kCellRows * kCellColumns;

/// The cell of a two-byte code (lead << 8 | trail) of the rectangle.
inline std::size_t CellOf(unsigned code) {
  return CellIndex(code >> 8, code & 0xFF);
}

/// Calls f with every code of the rectangle, in code order.
template <typename F> void ForEachCode(F f) {
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
      f(lead << 8 | trail);
}

} // namespace qorvane
