/*
 * Gathers each GBK text's weighted readings from rime entries. It takes each entry by its own form
 * and also, when it differs, by its simplified form. AddCandidate merges a repeated reading by
 * summing its weights. An entry whose text leaves GBK hanzi, lacks one syllable a character or is
 * too long is counted once, for its own form only.
 */
#include "tools/reading_tables/ReadingCandidates.h"

#include "tools/reading_tables/GbkHanzi.h"

#include <optional>

namespace qorvane {
namespace {

void AddCandidate(WeightedReadings& list, const std::vector<int>& syllables,
                  double weight) {
  // A reading already listed gets the weight added and keeps its place; a new one goes last.
  for (auto& [known, sum] : list)
    if (known == syllables) {
      sum += weight;
      return;
    }
  list.emplace_back(syllables, weight);
}

} // namespace

RimeTexts CollectRimeTexts(const std::vector<RimeEntry>& entries,
                           const std::vector<std::string>& simplified) {
  RimeTexts texts;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RimeEntry& entry = entries[i];
    const std::string forms[] = {entry.text, simplified[i]};
    for (int form = 0; form < 2; ++form) {
      // An unchanged simplified form would only add the same reading to the same text again.
      if (form == 1 && forms[1] == forms[0])
        break;
      const std::optional<std::vector<unsigned>> codes =
          HanziCodes(forms[form]);
      if (!codes || codes->size() != entry.syllables.size()) {
        texts.outsideGbk += form == 0;
        continue;
      }
      if (codes->size() > kMaxTablePhraseChars) {
        texts.tooLong += form == 0;
        continue;
      }
      const std::string gbk = GbkOf(*codes);
      if (form == 1)
        texts.sourcesOf[gbk].insert(entry.text);
      else if (forms[1] != forms[0])
        texts.traditional.insert(gbk);
      texts.utf8Of[gbk] = forms[form];
      Candidates& c = texts.readings[gbk];
      AddCandidate(form == 0 ? c.own : c.simplified, entry.syllables,
                   entry.weight);
    }
  }
  return texts;
}

} // namespace qorvane
