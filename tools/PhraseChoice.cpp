#include "PhraseChoice.h"

#include "CellTable.h"
#include "GbkHanzi.h"

#include <algorithm>

namespace qorvane {
namespace {

// (b) A phrase that luna_pinyin reads one way keeps that reading.
const std::vector<int>* OneReading(const WeightedReadings& list) {
  return list.size() == 1 ? &list[0].first : nullptr;
}

// (c) Where luna_pinyin weighs its readings, the heaviest wins, the first
// in the file between equal weights.
const std::vector<int>* RimeWeight(const WeightedReadings& list) {
  auto best = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->second > best->second)
      best = it;
  return best->second > 0 ? &best->first : nullptr;
}

// (d) Else pinyin_simp's weights decide among luna_pinyin's readings, where
// one weighs at least kSecondSourceMargin times any other (a reading it
// lacks weighs 0). They count what people type, which a common misreading
// swells (模板 mo ban 4571, mu ban 273): the overrides correct those.
constexpr double kSecondSourceMargin = 2;
const std::vector<int>* SecondSource(const WeightedReadings& list,
                                     const Candidates* second) {
  if (second == nullptr)
    return nullptr;
  const std::vector<int>* best = nullptr;
  double top = 0, next = 0;
  for (const auto& [syllables, weight] : list) {
    double w = 0;
    for (const auto& [known, count] : second->List())
      if (known == syllables)
        w = count;
    if (w > top) {
      next = top;
      top = w;
      best = &syllables;
    } else
      next = std::max(next, w);
  }
  return top > 0 && top >= kSecondSourceMargin * next ? best : nullptr;
}

// (e) Else the reading that the characters give the phrase, if luna_pinyin
// lists it (the phrase then needs no line), else luna_pinyin's first, which
// its alphabetical order makes arbitrary: such phrases are reported.
const std::vector<int>& Fallback(const WeightedReadings& list,
                                 const std::vector<int>& plain) {
  for (const auto& [syllables, weight] : list)
    if (syllables == plain)
      return plain;
  return list.front().first;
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

const char* PhraseRuleName(PhraseRule rule) {
  constexpr const char* kNames[] = {"listed", "one reading", "rime's weight",
                                    "pinyin_simp", "fallback"};
  return kNames[static_cast<int>(rule)];
}

PhraseChoice ChoosePhrases(const RimeTexts& rime, const RimeTexts& second,
                           const std::vector<ListedWord>& listed,
                           const std::vector<int>& charReading) {
  PhraseChoice choice;
  // (a) The hand-kept lists win: their words are phrases whatever rime says.
  std::map<std::string, std::vector<int>> listedReading;
  for (const ListedWord& word : listed)
    listedReading[GbkOf(word.codes)] = word.syllables;
  choice.kept = listedReading;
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
  std::map<std::string, std::vector<int>> decided;
  for (const std::string& gbk : phrases) {
    const WeightedReadings& list = rime.readings.at(gbk).List();
    if (listedReading.count(gbk)) {
      ++choice.decided[int(PhraseRule::kListed)];
      continue;
    }
    const std::vector<int> plain = CodeWithKept(gbk, choice.kept, charReading);
    const auto found = second.readings.find(gbk);
    const std::vector<int>* reading = nullptr;
    PhraseRule rule = PhraseRule::kOneReading;
    if ((reading = OneReading(list)))
      rule = PhraseRule::kOneReading;
    else if ((reading = RimeWeight(list)))
      rule = PhraseRule::kRimeWeight;
    else if ((reading = SecondSource(list, found == second.readings.end()
                                               ? nullptr
                                               : &found->second)))
      rule = PhraseRule::kSecondSource;
    else {
      reading = &Fallback(list, plain);
      rule = PhraseRule::kFallback;
      choice.undecided.push_back(gbk);
    }
    ++choice.decided[int(rule)];
    decided[gbk] = *reading;
    if (*reading != plain)
      choice.kept[gbk] = *reading;
  }
  // The words of pinyin_simp that luna_pinyin lacks (获得, 下面) and that
  // their characters read as pinyin_simp reads them most: candidates for a
  // guard only, so that a kept phrase does not start inside them (得有 in
  // 获得有关, 面的 in 下面的).
  for (const auto& [gbk, candidates] : second.readings) {
    if (gbk.size() < 4 || gbk.size() > 2 * kMaxTablePhraseChars ||
        decided.count(gbk) || candidates.List().empty())
      continue;
    const WeightedReadings& list = candidates.List();
    const auto heaviest = std::max_element(
        list.begin(), list.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    if (heaviest->first == CodeWithKept(gbk, choice.kept, charReading))
      decided[gbk] = heaviest->first;
  }
  // A phrase that its characters already read keeps its place where a
  // kept phrase could start inside it and read its characters otherwise:
  // matched first, 隐藏 keeps 藏文 from taking the 藏 of 隐藏文件.
  std::vector<std::string> guards;
  for (const auto& [gbk, reading] : decided)
    if (!choice.kept.count(gbk) && StartsInside(gbk, reading, choice.kept))
      guards.push_back(gbk);
  for (const std::string& gbk : guards)
    choice.kept[gbk] = decided[gbk];
  choice.guards = guards.size();
  return choice;
}

} // namespace qorvane
