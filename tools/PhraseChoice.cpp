#include "PhraseChoice.h"

#include "CellTable.h"

#include <algorithm>

namespace qorvane {
namespace {

// The reading of greatest weight wins, the first in the file between equal
// weights. Where rime gives several readings and no weights (its order is
// then alphabetical), it decides nothing: nullptr unless the text has one
// reading or the fallback is one of them.
const std::vector<int>* Best(const Candidates& c,
                             const std::vector<int>* fallback) {
  const WeightedReadings& list = c.List();
  auto best = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->second > best->second)
      best = it;
  if (best->second > 0 || list.size() == 1)
    return &best->first;
  for (const auto& [syllables, weight] : list)
    if (fallback && syllables == *fallback)
      return fallback;
  return nullptr;
}

// The reading that the coder gives gbk: the phrases kept, matched longest
// first, else the characters' readings.
std::vector<int>
CodeWithKept(const std::string& gbk,
             const std::map<std::string, std::vector<int>>& kept,
             const std::vector<int>& charReading) {
  std::vector<int> syllables;
  for (std::size_t pos = 0; pos < gbk.size();) {
    std::size_t length = std::min(gbk.size() - pos, 2 * kMaxTablePhraseChars);
    for (; length >= 4; length -= 2)
      if (const auto found = kept.find(gbk.substr(pos, length));
          found != kept.end()) {
        syllables.insert(syllables.end(), found->second.begin(),
                         found->second.end());
        break;
      }
    if (length < 4) {
      length = 2;
      syllables.push_back(
          charReading[CellIndex(static_cast<unsigned char>(gbk[pos]),
                                static_cast<unsigned char>(gbk[pos + 1]))]);
    }
    pos += length;
  }
  return syllables;
}

// Whether a kept phrase could start inside gbk, read as syllables, and read
// its characters otherwise.
bool StartsInside(const std::string& gbk, const std::vector<int>& syllables,
                  const std::map<std::string, std::vector<int>>& kept) {
  for (std::size_t i = 2; i < gbk.size(); i += 2) {
    const std::string rest = gbk.substr(i);
    for (auto it = kept.lower_bound(rest.substr(0, 2));
         it != kept.end() && it->first.compare(0, 2, rest, 0, 2) == 0; ++it) {
      const std::size_t common = std::min(rest.size(), it->first.size());
      if (it->first.compare(0, common, rest, 0, common) == 0 &&
          !std::equal(it->second.begin(), it->second.begin() + common / 2,
                      syllables.begin() + i / 2))
        return true;
    }
  }
  return false;
}

} // namespace

PhraseChoice ChoosePhrases(const RimeTexts& rime,
                           const std::vector<int>& charReading) {
  PhraseChoice choice;
  // Shortest first: a phrase is kept when the characters' readings and the
  // shorter phrases kept before it, matched longest first as the coder
  // does, read it otherwise.
  std::vector<std::string> phrases;
  for (const auto& [gbk, c] : rime.readings)
    if (gbk.size() >= 4)
      phrases.push_back(gbk);
  std::stable_sort(phrases.begin(), phrases.end(),
                   [](const std::string& a, const std::string& b) {
                     return a.size() < b.size();
                   });
  choice.phrases = phrases.size();
  for (const std::string& gbk : phrases) {
    const std::vector<int> plain = CodeWithKept(gbk, choice.kept, charReading);
    const std::vector<int>* best = Best(rime.readings.at(gbk), &plain);
    if (best == nullptr)
      ++choice.undecided;
    else if (*best != plain)
      choice.kept[gbk] = *best;
  }
  // A phrase that its characters already read keeps its place where a
  // kept phrase could start inside it and read its characters otherwise:
  // matched first, 隐藏 keeps 藏文 from taking the 藏 of 隐藏文件.
  std::vector<std::string> guards;
  for (const std::string& gbk : phrases) {
    const std::vector<int>* best = Best(rime.readings.at(gbk), nullptr);
    if (!choice.kept.count(gbk) && best &&
        StartsInside(gbk, *best, choice.kept))
      guards.push_back(gbk);
  }
  for (const std::string& gbk : guards)
    choice.kept[gbk] = *Best(rime.readings.at(gbk), nullptr);
  choice.guards = guards.size();
  return choice;
}

} // namespace qorvane
