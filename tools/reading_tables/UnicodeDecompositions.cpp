/*
 * Maps each CJK compatibility ideograph of UnicodeData.txt whose decomposition field is one hex
 * code point to that code point. Each line must have 15 fields, and characters of any other name
 * are skipped. If any failure is reported while the file is read, as FailureCount shows, the whole
 * result is nullopt.
 */
#include "tools/reading_tables/UnicodeDecompositions.h"

#include "tools/common/Diagnostics.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

namespace qorvane {
namespace {

std::optional<char32_t> Scalar(std::string_view hex) {
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // Rejects empty text, anything after the hex digits and values past U+10FFFF. A decomposition
  // such as "4E00 4E01" stops at the space and fails here.
  if (error != std::errc() || end != hex.data() + hex.size() || hex.empty() ||
      value > 0x10FFFF)
    return std::nullopt;
  return char32_t(value);
}

} // namespace

std::optional<std::unordered_map<char32_t, char32_t>>
ReadCompatibilityIdeographs(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  std::unordered_map<char32_t, char32_t> equivalents;
  std::string line;
  int number = 0;
  const int errorsBefore = FailureCount();
  while (std::getline(in, line)) {
    ++number;
    // code;name;category;...;decomposition (the sixth field);...
    const std::vector<std::string_view> fields = Split(line, ';');
    if (fields.size() != 15) {
      Fail(Where(path, number), "not the 15 fields of UnicodeData.txt");
      continue;
    }
    if (fields[1].substr(0, 28) != "CJK COMPATIBILITY IDEOGRAPH-")
      continue;
    const std::optional<char32_t> code = Scalar(fields[0]);
    // A missing or multi-point decomposition gives nullopt and is skipped, not reported.
    const std::optional<char32_t> unified = Scalar(fields[5]);
    if (!code)
      Fail(Where(path, number), "not a code point");
    else if (unified) // a singleton: one unified ideograph
      equivalents[*code] = *unified;
  }
  if (FailureCount() != errorsBefore)
    return std::nullopt;
  if (equivalents.size() < 900)
    Fail(path, "too few CJK compatibility ideographs; is this UnicodeData.txt?");
  return equivalents;
}

} // namespace qorvane
