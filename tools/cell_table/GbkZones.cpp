/*
 * Puts each two-byte code in one zone from its lead and trail bytes; trail 0x7F is tested first,
 * so it never lands anywhere else.
 */
#include "tools/cell_table/GbkZones.h"

namespace qorvane {

Zone ZoneOf(unsigned code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  if (trail == 0x7F)
    return kTrail7F;
  if (trail >= 0xA1) {
    if (lead >= 0xA1 && lead <= 0xA9)
      return kSymbolRows;
    // Rows 0xB0-0xD7 are level 1 only up to 0xD7F9; 0xD7FA-0xD7FE count as user-defined.
    if (lead >= 0xB0 && lead <= 0xD7)
      return code <= 0xD7F9 ? kLevel1 : kUserDefined;
    if (lead >= 0xD8 && lead <= 0xF7)
      return kLevel2;
    if (lead >= 0xAA) // 0xAA-0xAF and 0xF8-0xFE
      return kUserDefined;
    return kGbk3;
  }
  if (lead <= 0xA0)
    return kGbk3;
  if (lead <= 0xA7)
    return kUserDefined;
  if (lead <= 0xA9)
    return kGbk5;
  return kGbk4;
}

bool IsUnreadGbk4(unsigned code) {
  return (code >> 8) == 0xFE || (code >= 0xFD9C && code <= 0xFDA0);
}

} // namespace qorvane
