#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qorvane {

/// A toneless Mandarin syllable in lower-case ASCII, ü written as v or u.
struct Syllable {
  std::uint8_t length;
  char text[6];

  constexpr std::string_view View() const { return {text, length}; }
};

inline constexpr int kSyllableCount = 405;

/// The syllables, numbered from 1: entry n is SyllableTable[n - 1]. The
/// numbering is fixed, since the cell table refers to syllables by number.
extern const std::array<Syllable, kSyllableCount> SyllableTable;

/// The text of syllable number n, 1 <= n <= 405 (394 is the empty entry).
inline std::string_view SyllableText(unsigned n) {
  return SyllableTable[n - 1].View();
}

} // namespace qorvane
