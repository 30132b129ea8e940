#include "tools/reading_tables/SyllableNumbers.h"

#include "readings/ReadingSyllables.h"

#include <map>

namespace qorvane {

int ReadingSyllableNumber(std::string_view text) {
  // Every syllable of the reading modes, the legacy table's and those
  // after it (fo, gei, shei...), but the empty entry and jv, qv, xv, which
  // are spelt ju, qu, xu.
  static const std::map<std::string, int, std::less<>> numbers = [] {
    std::map<std::string, int, std::less<>> m;
    for (int n = 1; n <= int(kReadingSyllableCount); ++n)
      if (n != 394 && (n < 401 || n > 403))
        m.emplace(std::string(ReadingSyllableText(n)), n);
    return m;
  }();
  const auto found = numbers.find(text);
  return found == numbers.end() ? 0 : found->second;
}

std::string SyllablesText(const std::vector<int>& syllables) {
  std::string text;
  for (int n : syllables) {
    if (!text.empty())
      text += ' ';
    text += ReadingSyllableText(n);
  }
  return text;
}

} // namespace qorvane
