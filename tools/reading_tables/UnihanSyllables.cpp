/*
 * Turns each character's Unihan reading texts into syllable numbers, dropping unknown texts and
 * repeats, and fills four maps. They hold kMandarin alone, kTGHZ2013 alone, the two modern fields
 * together, and all fields, where kHanyuPinyin counts only when neither modern field has a
 * reading. A compatibility ideograph then takes, map by map, its unified equivalent's list
 * wherever its own is missing or empty.
 */
#include "tools/reading_tables/UnihanSyllables.h"

#include "tools/reading_tables/SyllableNumbers.h"

#include <algorithm>

namespace qorvane {
namespace {

void AddOnce(std::vector<int>& list, int n) {
  // A 0 marks a text with no syllable number. Keeping first-seen order leaves kMandarin's readings
  // at the front of all.
  if (n != 0 && std::find(list.begin(), list.end(), n) == list.end())
    list.push_back(n);
}

} // namespace

UnihanSyllables
SyllablesOf(const Unihan& unihan,
            const std::unordered_map<char32_t, char32_t>& equivalents) {
  UnihanSyllables syllables;
  for (const auto& [scalar, r] : unihan.readings) {
    std::vector<int> fields[4]; // kMandarin, kXHC1983, kTGHZ2013, kHanyuPinyin
    const std::vector<std::string>* texts[4] = {&r.mandarin, &r.xhc1983,
                                                &r.tghz2013, &r.hanyuPinyin};
    for (int f = 0; f < 4; ++f)
      for (const std::string& text : *texts[f])
        AddOnce(fields[f], ReadingSyllableNumber(text));
    if (!fields[0].empty())
      syllables.mandarin[scalar] = fields[0];
    if (!fields[2].empty())
      syllables.standard[scalar] = fields[2];
    const bool modern = !fields[1].empty() || !fields[2].empty();
    if (modern) {
      std::vector<int>& both = syllables.modern[scalar];
      for (int f = 1; f <= 2; ++f)
        for (int n : fields[f])
          AddOnce(both, n);
    }
    std::vector<int>& all = syllables.all[scalar];
    for (int f = 0; f < 4; ++f)
      if (f != 3 || !modern)
        for (int n : fields[f])
          AddOnce(all, n);
  }
  for (const auto& [compatibility, unified] : equivalents)
    for (auto* readings : {&syllables.mandarin, &syllables.all,
                           &syllables.standard, &syllables.modern}) {
      const auto found = readings->find(unified);
      if (found == readings->end())
        continue;
      const std::vector<int> equivalent = found->second;
      // operator[] adds an empty list when the ideograph has none, and only an empty list is
      // filled. The copy is taken first because that insertion may rehash and invalidate found.
      if (std::vector<int>& own = (*readings)[compatibility]; own.empty())
        own = equivalent;
    }
  return syllables;
}

} // namespace qorvane
