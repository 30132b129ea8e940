#pragma once

#include <array>
#include <string_view>

namespace qorvane {

namespace detail {

// The runs of row 0xA2, by first trail byte and length; the k-th symbol of a
// run is numbered k.
struct NumberRun {
  unsigned first;
  unsigned length;
};
inline constexpr NumberRun kNumberRuns[] = {
    {0xA1, 10}, // small Roman numerals
    {0xB1, 20}, // numbers with full stop
    {0xC5, 20}, // parenthesised numbers
    {0xD9, 10}, // circled numbers
    {0xE5, 10}, // parenthesised ideographs
    {0xF1, 12}, // capital Roman numerals
};

inline constexpr std::string_view kNumbers[] = {
    "",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

constexpr std::array<std::string_view, 94> BuildNumberRow() {
  std::array<std::string_view, 94> row{};
  for (NumberRun run : kNumberRuns)
    for (unsigned k = 1; k <= run.length; ++k)
      row[run.first - 0xA1 + k - 1] = kNumbers[k];
  return row;
}

} // namespace detail

// Both rows are constants in the header, so that the tables derived from
// them are built at compile time.

/// Row 0xA2 of GBK holds runs of numbered symbols (Roman, stopped,
/// parenthesised, circled numerals). Entry trail - 0xA1 gives the symbol's
/// number in decimal digits, or the empty text between the runs.
inline constexpr std::array<std::string_view, 94> NumberRowTable =
    detail::BuildNumberRow();

/// Row 0xA6 holds the Greek capitals at trails 0xA1-0xB8 and the small
/// letters at 0xC1-0xD8, in alphabetical order; both share these 24 Latin
/// transliterations in lower case. Eta reads like epsilon and omega like
/// omicron.
inline constexpr std::array<std::string_view, 24> GreekRowTable = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
    "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

/// The numeral text of the row-0xA2 code with this trail byte (0xA1-0xFE).
constexpr std::string_view NumberRowText(unsigned trail) {
  // Read from the runs, not from the table: GCC 12 does not read an inline
  // constexpr table inside the evaluation of another one.
  for (detail::NumberRun run : detail::kNumberRuns)
    if (trail >= run.first && trail - run.first < run.length)
      return detail::kNumbers[trail - run.first + 1];
  return {};
}

/// The Greek transliteration of the row-0xA6 code with this trail byte, or
/// the empty text where the row holds no Greek letter.
constexpr std::string_view GreekRowText(unsigned trail) {
  if (trail >= 0xA1 && trail <= 0xB8)
    return GreekRowTable[trail - 0xA1];
  if (trail >= 0xC1 && trail <= 0xD8)
    return GreekRowTable[trail - 0xC1];
  return {};
}

} // namespace qorvane
