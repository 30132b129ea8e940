/*
 * Reads a hand-kept word list, skipping blank and '#' lines, and checks each word. A word must
 * have three tab columns with an attestation, GBK hanzi within the length bounds, one known
 * syllable a character, and appear only once. Each bad line is reported with its place, and if any
 * was reported the whole list is nullopt.
 */
#include "tools/reading_tables/WordList.h"

#include "tools/common/Diagnostics.h"
#include "tools/reading_tables/GbkHanzi.h"
#include "tools/reading_tables/SyllableNumbers.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace qorvane {

std::optional<std::vector<ListedWord>> ReadWordList(const std::string& path,
                                                    std::size_t maxChars,
                                                    std::size_t minChars) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  std::vector<ListedWord> words;
  std::set<std::string> seen;
  std::string line;
  int number = 0;
  const int errorsBefore = FailureCount();
  while (std::getline(in, line)) {
    ++number;
    const std::string where = Where(path, number);
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() != 3 || columns[2].empty()) {
      Fail(where, "not 'word<TAB>syllables<TAB>attestation'");
      continue;
    }
    ListedWord word{{}, {}, std::string(columns[0])};
    const std::optional<std::vector<unsigned>> codes = HanziCodes(columns[0]);
    if (!codes || codes->size() < minChars || codes->size() > maxChars) {
      Fail(where, "not " + std::to_string(minChars) + " to " +
                      std::to_string(maxChars) +
                      " GBK hanzi with a reading: " + word.text);
      continue;
    }
    word.codes = *codes;
    for (std::string_view syllable : Split(columns[1], ' '))
      word.syllables.push_back(ReadingSyllableNumber(syllable));
    if (word.syllables.size() != codes->size() ||
        std::count(word.syllables.begin(), word.syllables.end(), 0)) {
      Fail(where, "syllables do not fit " + word.text);
      continue;
    }
    // A repeated word is reported yet still appended; the failure it reports then makes the
    // function return nullopt.
    if (!seen.insert(word.text).second)
      Fail(where, word.text + " given twice");
    words.push_back(std::move(word));
  }
  if (FailureCount() != errorsBefore)
    return std::nullopt;
  return words;
}

} // namespace qorvane
