#include "RowTables.h"

#include <cstddef>

namespace qorvane {
namespace {

// The runs of row 0xA2, by first trail byte and length; the k-th symbol of a
// run is numbered k.
struct NumberRun {
  unsigned first;
  unsigned length;
};
constexpr NumberRun kNumberRuns[] = {
    {0xA1, 10}, // small Roman numerals
    {0xB1, 20}, // numbers with full stop
    {0xC5, 20}, // parenthesised numbers
    {0xD9, 10}, // circled numbers
    {0xE5, 10}, // parenthesised ideographs
    {0xF1, 12}, // capital Roman numerals
};

constexpr std::string_view kNumbers[] = {
    "",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

constexpr std::array<std::string_view, 94> BuildNumberRow() {
  std::array<std::string_view, 94> row{};
  for (NumberRun run : kNumberRuns)
    for (unsigned k = 1; k <= run.length; ++k)
      row[run.first - 0xA1 + k - 1] = kNumbers[k];
  return row;
}

} // namespace

constinit const std::array<std::string_view, 94> NumberRowTable =
    BuildNumberRow();

// Eta reads like epsilon and omega like omicron.
constinit const std::array<std::string_view, 24> GreekRowTable = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
    "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

} // namespace qorvane
