#pragma once

#include <array>
#include <string_view>

namespace qorvane {

/// Row 0xA2 of GBK holds runs of numbered symbols (Roman, stopped,
/// parenthesised, circled numerals). Entry trail - 0xA1 gives the symbol's
/// number in decimal digits, or the empty text between the runs.
extern const std::array<std::string_view, 94> NumberRowTable;

/// Row 0xA6 holds the Greek capitals at trails 0xA1-0xB8 and the small
/// letters at 0xC1-0xD8, in alphabetical order; both share these 24 Latin
/// transliterations in lower case.
extern const std::array<std::string_view, 24> GreekRowTable;

/// The numeral text of the row-0xA2 code with this trail byte (0xA1-0xFE).
inline std::string_view NumberRowText(unsigned trail) {
  return NumberRowTable[trail - 0xA1];
}

/// The Greek transliteration of the row-0xA6 code with this trail byte, or
/// the empty text where the row holds no Greek letter.
inline std::string_view GreekRowText(unsigned trail) {
  if (trail >= 0xA1 && trail <= 0xB8)
    return GreekRowTable[trail - 0xA1];
  if (trail >= 0xC1 && trail <= 0xD8)
    return GreekRowTable[trail - 0xC1];
  return {};
}

} // namespace qorvane
