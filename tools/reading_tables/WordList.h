#pragma once

// The lists kept by hand in tools/ (surnames.txt, place_names.txt,
// phrase_overrides.txt), one word a line:
//   word<TAB>syllables<TAB>where the reading is attested
// the word in simplified hanzi of GBK, the syllables toneless and
// space-separated (ü as v), a syllable a character; '#' starts a comment
// line.

#include <optional>
#include <string>
#include <vector>

namespace qorvane {

struct ListedWord {
  std::vector<unsigned> codes; // GBK
  std::vector<int> syllables;
  std::string text; // UTF-8
};

/// The words of the list at path, in its order, each of minChars to
/// maxChars hanzi; nullopt, with each bad line reported as "path:line", when a
/// line is malformed, a word is not GBK hanzi with a reading, its syllables do
/// not fit it or it is given twice.
std::optional<std::vector<ListedWord>> ReadWordList(const std::string& path,
                                                    std::size_t maxChars,
                                                    std::size_t minChars = 1);

} // namespace qorvane
