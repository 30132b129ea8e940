#pragma once

// GB 2312's level-1 initials: the runs of two-byte codes whose hanzi share
// an initial in the standard's reading order (InitialRange, the table of
// InitialRanges), and the initial of one code or character by them
// (GetCodeInitial, GetCharInitial), kBlank where no run holds it.

#include <qorvane/Export.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace qorvane {

/// A run of two-byte codes, bounds included, whose hanzi share an initial.
struct InitialRange {
  std::uint16_t first;
  std::uint16_t last;
  char letter;
};

/// GB 2312 files its level-1 hanzi (0xB0A1-0xD7F9) by reading, so each
/// initial letter that occurs owns one unbroken run of codes. There is no
/// run for I, U and V. The X run stops at 0xD188, so 0xD189-0xD1B8, which
/// hold the last 24 hanzi read with x, belong to no run.
extern QORVANE_API const std::array<InitialRange, 23> InitialRanges;

/// The blank: the answer for a code that no run contains.
inline constexpr char kBlank = ' ';

/// The letter of the run that contains code, or kBlank.
QORVANE_API char GetCodeInitial(std::uint16_t code);

/// The letter of the run that contains the two-byte code of ch (one or two
/// bytes; a single byte b counts as the code b * 256), or kBlank.
QORVANE_API char GetCharInitial(std::string_view ch);

} // namespace qorvane
