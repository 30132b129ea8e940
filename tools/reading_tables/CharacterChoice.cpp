#include "tools/reading_tables/CharacterChoice.h"

#include "codepage/Cp936Characters.h"
#include "pinyin/CellTable.h"

#include <algorithm>

namespace qorvane {
namespace {

bool Contains(const std::vector<int>& list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// The standard reading that replaces one it lacks: rime's heaviest among
// the standard's, else kMandarin's first among them, else its first.
int StandardChoice(const std::vector<int>& standard,
                   const WeightedReadings* weights,
                   const std::vector<int>* mandarin) {
  int best = 0;
  double top = 0;
  if (weights)
    for (const auto& [syllables, weight] : *weights)
      if (weight > top && Contains(standard, syllables[0])) {
        best = syllables[0];
        top = weight;
      }
  if (best)
    return best;
  if (mandarin)
    for (int n : *mandarin)
      if (Contains(standard, n))
        return n;
  return standard.front();
}

} // namespace

std::vector<std::vector<int>>
ReadingsByCell(const std::unordered_map<char32_t, std::vector<int>>& readings) {
  std::vector<std::vector<int>> byCell(CellTable.size());
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail)
      if (const auto found = readings.find(GbkPairCharacter(lead, trail));
          found != readings.end())
        byCell[CellIndex(lead, trail)] = found->second;
  return byCell;
}

bool ReadsByDictionaries(const std::string& gbk,
                         const std::vector<int>& syllables,
                         const std::vector<std::vector<int>>& byCell) {
  for (std::size_t c = 0; c < syllables.size(); ++c) {
    const std::vector<int>& readings =
        byCell[CellIndex(static_cast<unsigned char>(gbk[2 * c]),
                         static_cast<unsigned char>(gbk[2 * c + 1]))];
    if (!readings.empty() && !Contains(readings, syllables[c]))
      return false;
  }
  return true;
}

std::vector<int> FrequentReadings(const RimeTexts& rime,
                                  const UnihanSyllables& unihan,
                                  const std::vector<std::vector<int>>& standard,
                                  const std::vector<ListedWord>& listed,
                                  int& toStandard) {
  std::vector<int> reading(CellTable.size(), 0);
  toStandard = 0;
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const std::size_t cell = CellIndex(lead, trail);
      const int table = CellTable[cell];
      const std::string gbk{char(lead), char(trail)};
      // Rime's weights where it gives them, else Unihan's first kMandarin,
      // else rime's only reading, else the cell table's. The simplified
      // form of one traditional character (儿 of 兒) takes that character's
      // weights: rime's own entry for it weighs the old character's
      // readings (儿 ren). The simplified form of several (干 of 乾 and 幹)
      // takes none, since rime's weights are shares within each character
      // and do not add up across them.
      int chosen = table;
      const auto found = rime.readings.find(gbk);
      const auto mandarin = unihan.mandarin.find(GbkPairCharacter(lead, trail));
      const auto sources = rime.sourcesOf.find(gbk);
      auto weighted = [](const WeightedReadings* list) {
        return list && std::any_of(list->begin(), list->end(),
                                   [](const auto& c) { return c.second > 0; });
      };
      const WeightedReadings* own =
          found == rime.readings.end() ? nullptr : &found->second.own;
      const WeightedReadings* weights = found == rime.readings.end() ? nullptr
                                        : sources == rime.sourcesOf.end() ? own
                                        : sources->second.size() == 1
                                            ? &found->second.simplified
                                            : nullptr;
      if (weighted(weights))
        chosen = std::max_element(weights->begin(), weights->end(),
                                  [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                  })
                     ->first[0];
      else if (mandarin != unihan.mandarin.end())
        chosen = mandarin->second[0];
      else if (own && own->size() == 1)
        chosen = (*own)[0].first[0];
      if (const std::vector<int>& allowed = standard[cell];
          !allowed.empty() && !Contains(allowed, chosen)) {
        chosen = StandardChoice(
            allowed, weighted(weights) ? weights : own,
            mandarin == unihan.mandarin.end() ? nullptr : &mandarin->second);
        ++toStandard;
      }
      reading[cell] = chosen;
    }
  for (const ListedWord& word : listed)
    reading[CellIndex(word.codes[0] >> 8, word.codes[0] & 0xFF)] =
        word.syllables[0];
  return reading;
}

} // namespace qorvane
