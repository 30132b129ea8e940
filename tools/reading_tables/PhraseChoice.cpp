#include "tools/reading_tables/PhraseChoice.h"

#include "tools/reading_tables/CharacterChoice.h"
#include "tools/reading_tables/GbkHanzi.h"
#include "tools/reading_tables/PhraseScan.h"

#include <algorithm>

namespace qorvane {
namespace {

// (2) A place name of the list with 市, 县, 区, 镇 or 乡 after it reads as
// the name does (luna_pinyin reads 蚌埠 beng bu, but 蚌埠市 bang fu shi).
bool IsPlaceForm(const std::string& gbk,
                 const std::map<std::string, std::vector<int>>& places) {
  static const std::string kSuffixes[] = {"\xCA\xD0", "\xCF\xD8",
                                          "\xC7\xF8", "\xD5\xF2",
                                          "\xCF\xE7"}; // 市 县 区 镇 乡
  if (gbk.size() < 6)
    return false;
  const std::string last = gbk.substr(gbk.size() - 2);
  return places.count(gbk.substr(0, gbk.size() - 2)) &&
         std::find(std::begin(kSuffixes), std::end(kSuffixes), last) !=
             std::end(kSuffixes);
}

// (3) Where pinyin_simp weighs the reading that the characters give a
// phrase at least kPlainMargin times any other, and kPlainCount times
// at least, the phrase is mostly not the word that luna_pinyin reads but
// its characters side by side (都会 dou hui 14,477 in pinyin_simp, du hui
// 383: "will all" far more than "metropolis"), and reads as they do.
constexpr double kPlainMargin = 10;
constexpr double kPlainCount = 1000;
bool PlainIsCommon(const std::vector<int>& plain, const Candidates* second) {
  if (second == nullptr)
    return false;
  double own = 0, other = 0;
  for (const auto& [syllables, weight] : second->List()) {
    double& count = syllables == plain ? own : other;
    count = std::max(count, weight);
  }
  return own >= kPlainCount && own >= kPlainMargin * other;
}

// The weight that pinyin_simp gives a reading of the word, 0 where none.
double SecondWeight(const Candidates* second, const std::vector<int>& reading) {
  if (second != nullptr)
    for (const auto& [known, count] : second->List())
      if (known == reading)
        return count;
  return 0;
}

// The reading of list that weighs, by weightOf, kSecondSourceMargin times
// any other, or nullptr; top is set to its weight.
constexpr double kSecondSourceMargin = 2;
template <class WeightOf>
const std::vector<int>* ClearlyHeaviest(const WeightedReadings& list,
                                        WeightOf weightOf, double& top) {
  const std::vector<int>* best = nullptr;
  double next = 0;
  top = 0;
  for (const auto& reading : list)
    if (const double w = weightOf(reading); w > top) {
      next = top;
      top = w;
      best = &reading.first;
    } else
      next = std::max(next, w);
  return top > 0 && top >= kSecondSourceMargin * next ? best : nullptr;
}

// (4) luna_pinyin's phrases are traditional texts, with Taiwan's and old
// books' readings (說服 shui fu, 暖暖 xuan xuan, 栖息 xi xi), mapped to
// simplified forms; pinyin_simp holds the mainland's simplified words as
// people type them. Where pinyin_simp weighs one reading of a word at least
// kSecondWordCount and kSecondSourceMargin times any other, that reading
// is by the modern dictionaries' readings, and pinyin_simp gives none of
// luna_pinyin's readings that are, pinyin_simp's reading wins. So does it
// for a word that luna_pinyin lacks (显著 xian zhu, 许许多多 xu xu duo duo),
// which would else read as its characters.
constexpr double kSecondWordCount = 100;
const std::vector<int>*
SecondWord(const std::string& gbk, const Candidates* second,
           const std::vector<std::vector<int>>& modern) {
  if (second == nullptr)
    return nullptr;
  double top = 0;
  const std::vector<int>* best = ClearlyHeaviest(
      second->List(), [](const auto& reading) { return reading.second; }, top);
  return best && top >= kSecondWordCount &&
                 ReadsByDictionaries(gbk, *best, modern)
             ? best
             : nullptr;
}

// Whether pinyin_simp gives the word any of these readings.
bool SecondHasAny(const WeightedReadings& list, const Candidates* second) {
  return std::any_of(list.begin(), list.end(), [&](const auto& reading) {
    return SecondWeight(second, reading.first) > 0;
  });
}

// (6) A phrase that luna_pinyin reads one way keeps that reading.
const std::vector<int>* OneReading(const WeightedReadings& list) {
  return list.size() == 1 ? &list[0].first : nullptr;
}

// (7) Where luna_pinyin weighs its readings, the heaviest wins, the first
// in the file between equal weights.
const std::vector<int>* RimeWeight(const WeightedReadings& list) {
  auto best = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->second > best->second)
      best = it;
  return best->second > 0 ? &best->first : nullptr;
}

// (8) Else pinyin_simp's weights decide among luna_pinyin's readings, where
// one weighs at least kSecondSourceMargin times any other (a reading it
// lacks weighs 0). They count what people type, which a common misreading
// swells (模板 mo ban 4571, mu ban 273): the overrides correct those.
const std::vector<int>* SecondSource(const WeightedReadings& list,
                                     const Candidates* second) {
  double top = 0;
  return ClearlyHeaviest(
      list,
      [&](const auto& reading) { return SecondWeight(second, reading.first); },
      top);
}

// (9) Else the reading that the characters give the phrase, if luna_pinyin
// lists it (the phrase then needs no line), else luna_pinyin's first, which
// its alphabetical order makes arbitrary: such phrases are reported.
const std::vector<int>& Fallback(const WeightedReadings& list,
                                 const std::vector<int>& plain) {
  for (const auto& [syllables, weight] : list)
    if (syllables == plain)
      return plain;
  return list.front().first;
}

} // namespace

const char* PhraseRuleName(PhraseRule rule) {
  constexpr const char* kNames[] = {"listed",
                                    "place name's form",
                                    "pinyin_simp's plain reading",
                                    "pinyin_simp's word",
                                    "no modern reading",
                                    "one reading",
                                    "rime's weight",
                                    "pinyin_simp",
                                    "fallback",
                                    "pinyin_simp's word alone"};
  return kNames[static_cast<int>(rule)];
}

PhraseChoice ChoosePhrases(const RimeTexts& rime, const RimeTexts& second,
                           const std::vector<ListedWord>& listed,
                           const std::vector<ListedWord>& placeNames,
                           const std::vector<int>& charReading,
                           const std::vector<std::vector<int>>& modern) {
  PhraseChoice choice;
  // (1) The hand-kept lists win: their words are phrases whatever rime says.
  std::map<std::string, std::vector<int>> listedReading;
  for (const ListedWord& word : listed)
    listedReading[GbkOf(word.codes)] = word.syllables;
  choice.kept = listedReading;
  std::map<std::string, std::vector<int>> places;
  for (const ListedWord& word : placeNames)
    places[GbkOf(word.codes)] = word.syllables;
  // Shortest first: a phrase is kept when the characters' readings and the
  // shorter phrases kept before it, matched longest first as the coder
  // does, read it otherwise.
  std::vector<std::string> phrases;
  for (const auto& [gbk, c] : rime.readings)
    if (gbk.size() >= 4)
      phrases.push_back(gbk);
  for (const auto& [gbk, c] : second.readings)
    if (gbk.size() >= 4 && gbk.size() <= 2 * kMaxTablePhraseChars &&
        !rime.readings.count(gbk) && !c.List().empty())
      phrases.push_back(gbk);
  std::stable_sort(phrases.begin(), phrases.end(),
                   [](const std::string& a, const std::string& b) {
                     return a.size() < b.size();
                   });
  std::map<std::string, std::vector<int>> decided;
  for (const std::string& gbk : phrases) {
    const auto inRime = rime.readings.find(gbk);
    choice.phrases += inRime != rime.readings.end();
    if (listedReading.count(gbk)) {
      ++choice.decided[int(PhraseRule::kListed)];
      continue;
    }
    const std::vector<int> plain = CodeWithKept(gbk, choice.kept, charReading);
    const auto found = second.readings.find(gbk);
    const Candidates* simp =
        found == second.readings.end() ? nullptr : &found->second;
    const std::vector<int>* word = SecondWord(gbk, simp, modern);
    if (inRime == rime.readings.end()) {
      // (10) A word of pinyin_simp alone is a phrase where (4) finds its
      // reading, that reads it otherwise than its characters, and
      // pinyin_simp weighs the characters' reading kPlainMargin times less
      // at most (谁 shui and shei are both good, and 是谁 stays as its
      // characters read it). Where its characters read it as pinyin_simp
      // reads it most (获得, 下面), it is a candidate for a guard, so that a
      // kept phrase does not start inside it (得有 in 获得有关, 面的 in 下面的).
      const WeightedReadings& list = simp->List();
      const auto heaviest = std::max_element(
          list.begin(), list.end(),
          [](const auto& a, const auto& b) { return a.second < b.second; });
      if (word && *word != plain &&
          kPlainMargin * SecondWeight(simp, plain) <=
              SecondWeight(simp, *word)) {
        ++choice.decided[int(PhraseRule::kSecondOnly)];
        decided[gbk] = *word;
        choice.kept[gbk] = *word;
      } else if (heaviest->first == plain)
        decided[gbk] = plain;
      continue;
    }
    const WeightedReadings& all = inRime->second.List();
    WeightedReadings list;
    // A traditional text (擰乾 ning gan) keeps luna_pinyin's readings: the
    // dictionaries give its characters' simplified uses (乾 qian).
    const bool traditional = rime.traditional.count(gbk) != 0;
    for (const auto& candidate : all)
      if (traditional || ReadsByDictionaries(gbk, candidate.first, modern))
        list.push_back(candidate);
    const std::vector<int>* reading = nullptr;
    PhraseRule rule = PhraseRule::kOneReading;
    if (IsPlaceForm(gbk, places)) {
      reading = &plain;
      rule = PhraseRule::kPlaceForm;
    } else if (PlainIsCommon(plain, simp) && plain != all.front().first) {
      reading = &plain;
      rule = PhraseRule::kPlainCommon;
    } else if (word && !SecondHasAny(list, simp)) {
      reading = word;
      rule = PhraseRule::kSecondWord;
    } else if (list.empty()) {
      // (5) None of luna_pinyin's readings is by the modern dictionaries'.
      reading = &plain;
      rule = PhraseRule::kNotStandard;
    } else if ((reading = OneReading(list)))
      rule = PhraseRule::kOneReading;
    else if ((reading = RimeWeight(list)))
      rule = PhraseRule::kRimeWeight;
    else if ((reading = SecondSource(list, simp)))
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
  // A word that its characters already read guards its characters where
  // a kept phrase could start inside it and read them, or the text after
  // it, otherwise: 隐藏 keeps 藏文 from taking the 藏 of 隐藏文件. A word
  // that the scan, guards and all, would then read otherwise is kept as a
  // phrase, which may call for other guards: a few rounds settle them.
  for (int round = 0; round < 8; ++round) {
    choice.guards.clear();
    for (const auto& [gbk, reading] : decided)
      if (!choice.kept.count(gbk) &&
          StartsInside(gbk, reading, choice.kept, charReading))
        choice.guards[gbk] = reading;
    int added = 0;
    for (const auto& [gbk, reading] : decided)
      if (!choice.kept.count(gbk) &&
          ScanReading(gbk, choice.kept, choice.guards, charReading) != reading) {
        choice.kept[gbk] = reading;
        ++added;
      }
    choice.keptFromGuards += added;
    if (added == 0)
      break;
  }
  return choice;
}

} // namespace qorvane
