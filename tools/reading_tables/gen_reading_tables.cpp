// Writes the tables of the reading modes (readings/):
//   PhraseTable.inc      phrases whose readings differ from their characters'
//   GuardTable.inc       words that keep those phrases from starting inside them
//   PhraseCharTable.inc  characters whose most frequent reading differs from
//                        the cell table's
//   AllReadingsTable.inc every reading of each polyphone
//   SurnameTable.inc     the surnames of tools/reading_tables/lists/surnames.txt
// from Rime's luna_pinyin.dict.yaml (traditional forms, mapped to simplified
// ones through OpenCC's t2s), Rime's pinyin_simp.dict.yaml (for phrases that
// luna_pinyin reads in several ways), Unicode's Unihan readings (and
// UnicodeData.txt's equivalents of the compatibility ideographs) and the
// lists of tools/ (surnames, place names, phrase overrides, character
// readings).
//
//   gen_reading_tables --rime-package TEXT --opencc-package TEXT
//       --unihan-package TEXT --t2s T2S_JSON
//       --pinyin-simp DICT_YAML --pinyin-simp-package TEXT
//       --place-names TXT --phrase-overrides TXT --character-readings TXT
//       [--word-list TXT]... [--context-words TXT]... [--names TXT]
//       --unicode-data UNICODEDATA_TXT [--undecided OUT_TXT]
//       DICT_YAML UNIHAN SURNAMES OUTPUT_DIR
//
// Each --word-list is one more list of words that win, as the phrase
// overrides do (goods, brands, landmarks, the words of history). --context-words lists the
// sequences whose neighbour decides a polyphone (一宿 yi xiu, 得走 dei zou):
// words that win too, but against which no guard is made, since the words
// they start inside are mostly typing's (我得 wo de). --names lists whole names that
// read specially (冒顿 mo du): beside the surnames, what the names mode
// takes first in a name; out of a name they are no phrase, as a surname is
// none. Each one-hanzi or two-hanzi surname that reads
// otherwise than its characters becomes the phrase 姓 and it (他姓单 ta xing
// shan): after 姓 a surname, never the word that it could start.
//
// It prints how many phrases each rule of PhraseChoice decided; --undecided
// lists those that only the fallback decided, a line each.
//
// Each output is written only when its content changes, and none at all
// when a check fails.

#include "pinyin/CellTable.h"
#include "tools/common/Diagnostics.h"
#include "tools/common/TableFile.h"
#include "tools/common/UnihanReadings.h"
#include "tools/reading_tables/CharacterChoice.h"
#include "tools/reading_tables/GbkHanzi.h"
#include "tools/reading_tables/PhraseChoice.h"
#include "tools/reading_tables/ReadingCandidates.h"
#include "tools/reading_tables/ReadingTablesWriter.h"
#include "tools/reading_tables/RimeDictionary.h"
#include "tools/reading_tables/SyllableNumbers.h"
#include "tools/reading_tables/UnicodeDecompositions.h"
#include "tools/reading_tables/UnihanSyllables.h"
#include "tools/reading_tables/WordList.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {
namespace {

// A guard that a sequence of context_words.txt starts inside would keep it
// from being taken (我得 wo de, 了一 le yi are guards against other phrases,
// and would read 我得走 wo de zou, 住了一宿 zhu le yi su). The guard's start
// and the sequence become one phrase, each read as it reads (我得走 wo dei
// zou, 了一宿 le yi xiu), which the scan takes at the guard's start, where
// the guard does not mind: the sequence reads the characters that they
// share as the guard does (一 of 了一 and 一宿), or pinyin_simp gives the
// guard the sequence's reading of them too (我得 wo de and wo dei). A guard
// that reads them only its own way stands (值得 zhi de keeps 值得走 zhi de
// zou). Returns how many were made.
int MergeContextWords(const std::set<std::string>& context,
                      const RimeTexts& typing, PhraseChoice& phrases,
                      std::map<std::string, std::string>& utf8Of) {
  std::map<std::string, std::vector<int>> made;
  for (const auto& [guard, guardReading] : phrases.guards)
    for (const std::string& word : context) {
      // A sequence that its characters read needs no phrase.
      const auto kept = phrases.kept.find(word);
      if (kept == phrases.kept.end())
        continue;
      const std::vector<int>& wordReading = kept->second;
      for (std::size_t k = 2; k < guard.size(); k += 2) {
        const std::string_view tail = std::string_view(guard).substr(k);
        if (word.size() <= tail.size() || word.compare(0, tail.size(), tail) != 0 ||
            k + word.size() > 2 * kMaxTablePhraseChars)
          continue;
        std::vector<int> reading(guardReading.begin(),
                                 guardReading.begin() + k / 2);
        reading.insert(reading.end(), wordReading.begin(), wordReading.end());
        // The guard as the sequence would read it: its start, then the
        // sequence's reading of the characters they share.
        const std::vector<int> asWord(reading.begin(),
                                      reading.begin() + guard.size() / 2);
        bool attested = asWord == guardReading;
        if (const auto found = typing.readings.find(guard);
            found != typing.readings.end())
          for (const auto& candidate : found->second.List())
            attested = attested || candidate.first == asWord;
        if (!attested)
          continue;
        const std::string gbk = guard.substr(0, k) + word;
        if (phrases.kept.count(gbk) || phrases.guards.count(gbk))
          continue;
        made[gbk] = reading;
        // The comment's UTF-8: the guard's first k / 2 characters, then the
        // sequence's.
        const auto utf8Prefix = [](const std::string& text, std::size_t chars) {
          std::size_t at = 0;
          for (std::size_t c = 0; c < chars && at < text.size(); ++c) {
            ++at;
            while (at < text.size() && (text[at] & 0xC0) == 0x80)
              ++at;
          }
          return text.substr(0, at);
        };
        utf8Of[gbk] = utf8Prefix(utf8Of[guard], k / 2) + utf8Of[word];
      }
    }
  phrases.kept.insert(made.begin(), made.end());
  return static_cast<int>(made.size());
}

// 姓 and each listed surname of one or two hanzi whose reading is not its
// characters' out of context, as phrases: the surname right after 姓 (姓单
// xing shan, 姓曾 xing zeng, 姓尉迟 xing yu chi), unless a list has the word.
std::vector<ListedWord> SurnamesAfterXing(const std::vector<ListedWord>& surnames,
                                          const std::vector<ListedWord>& listed,
                                          const std::vector<int>& charReading) {
  const std::vector<unsigned> xing = *HanziCodes("姓");
  std::set<std::vector<unsigned>> taken;
  for (const ListedWord& word : listed)
    taken.insert(word.codes);
  std::vector<ListedWord> words;
  for (const ListedWord& s : surnames) {
    bool asCharacters = true;
    for (std::size_t c = 0; c < s.codes.size(); ++c)
      asCharacters = asCharacters &&
                     charReading[CellIndex(s.codes[c] >> 8, s.codes[c] & 0xFF)] ==
                         s.syllables[c];
    ListedWord word{xing, {ReadingSyllableNumber("xing")}, "姓" + s.text};
    word.codes.insert(word.codes.end(), s.codes.begin(), s.codes.end());
    word.syllables.insert(word.syllables.end(), s.syllables.begin(),
                          s.syllables.end());
    if (!asCharacters && !taken.count(word.codes))
      words.push_back(word);
  }
  return words;
}

// The cost of each phrase and guard for the phrase mode's word lattice:
// -ln(weight / total) in quarters, by pinyin_simp's weights (a count per
// reading, summed over a word's readings; total is all of its weights), so
// that the sum over a segmentation's words is its cost. A word that
// pinyin_simp lacks takes a weight by where it comes from: a phrase that
// joins a guard's start to a context word (我得走, made where pinyin_simp
// attests the join's reading) a frequent word's, so that it holds against
// the two words it overlaps (我得, 走了); another word of the project's
// lists an everyday word's; any other (luna_pinyin weighs few) a rare
// word's. A single hanzi costs kSingleHanziCost of ReadingWalk.h, more
// than any word here.
std::map<std::string, int>
WordCosts(const RimeTexts& second, const std::vector<RimeEntry>& simp,
          const std::set<std::string>& listed,
          const std::set<std::string>& context, const PhraseChoice& phrases) {
  constexpr double kRareWeight = 20, kListedWeight = 4000,
                   kJoinedWeight = 2000000;
  double total = 0;
  for (const RimeEntry& e : simp)
    total += e.weight;
  const auto holdsContextWord = [&](const std::string& gbk) {
    for (std::size_t i = 0; i < gbk.size(); i += 2)
      for (std::size_t n = 4; i + n <= gbk.size(); n += 2)
        if (context.count(gbk.substr(i, n)))
          return true;
    return false;
  };
  std::map<std::string, int> costs;
  const auto add = [&](const std::string& gbk) {
    double weight = 0;
    if (const auto found = second.readings.find(gbk);
        found != second.readings.end())
      for (const auto& [syllables, w] : found->second.List())
        weight += w;
    if (weight <= 0)
      weight = !context.count(gbk) && holdsContextWord(gbk) ? kJoinedWeight
               : listed.count(gbk)                          ? kListedWeight
                                                            : kRareWeight;
    costs[gbk] = std::clamp(
        static_cast<int>(std::lround(4 * std::log(total / weight))), 0, 254);
  };
  for (const auto& entry : phrases.kept)
    add(entry.first);
  for (const auto& entry : phrases.guards)
    add(entry.first);
  return costs;
}

int Run(int argc, char** argv) {
  Packages packages;
  std::string t2s, simpPath, placeNamesPath, overridesPath, charactersPath,
      unicodeDataPath, undecidedPath;
  std::vector<std::string> paths, wordListPaths, contextPaths, namesPaths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rime-package" && i + 1 < argc)
      packages.rime = argv[++i];
    else if (arg == "--opencc-package" && i + 1 < argc)
      packages.opencc = argv[++i];
    else if (arg == "--unihan-package" && i + 1 < argc)
      packages.unihan = argv[++i];
    else if (arg == "--t2s" && i + 1 < argc)
      t2s = argv[++i];
    else if (arg == "--pinyin-simp" && i + 1 < argc)
      simpPath = argv[++i];
    else if (arg == "--pinyin-simp-package" && i + 1 < argc)
      packages.pinyinSimp = argv[++i];
    else if (arg == "--place-names" && i + 1 < argc)
      placeNamesPath = argv[++i];
    else if (arg == "--phrase-overrides" && i + 1 < argc)
      overridesPath = argv[++i];
    else if (arg == "--word-list" && i + 1 < argc)
      wordListPaths.emplace_back(argv[++i]);
    else if (arg == "--context-words" && i + 1 < argc)
      contextPaths.emplace_back(argv[++i]);
    else if (arg == "--names" && i + 1 < argc)
      namesPaths.emplace_back(argv[++i]);
    else if (arg == "--character-readings" && i + 1 < argc)
      charactersPath = argv[++i];
    else if (arg == "--unicode-data" && i + 1 < argc)
      unicodeDataPath = argv[++i];
    else if (arg == "--undecided" && i + 1 < argc)
      undecidedPath = argv[++i];
    else
      paths.emplace_back(arg);
  }
  if (paths.size() != 4 || packages.rime.empty() || packages.opencc.empty() ||
      packages.unihan.empty() || t2s.empty() || simpPath.empty() ||
      packages.pinyinSimp.empty() || placeNamesPath.empty() ||
      overridesPath.empty() || charactersPath.empty() ||
      unicodeDataPath.empty()) {
    std::cerr << "usage: gen_reading_tables --rime-package TEXT "
                 "--opencc-package TEXT --unihan-package TEXT --t2s T2S_JSON "
                 "--pinyin-simp DICT_YAML --pinyin-simp-package TEXT "
                 "--place-names TXT --phrase-overrides TXT "
                 "--character-readings TXT [--word-list TXT]... "
                 "[--context-words TXT]... "
                 "[--names TXT] --unicode-data UnicodeData.txt "
                 "[--undecided TXT] "
                 "luna_pinyin.dict.yaml Unihan_Readings.txt surnames.txt "
                 "OUTPUT_DIR\n";
    return 2;
  }
  int unknownSyllables = 0;
  const std::optional<std::vector<RimeEntry>> rime =
      ReadRime(paths[0], unknownSyllables);
  const std::optional<Unihan> unihan = ReadUnihan(paths[1]);
  const std::optional<std::vector<ListedWord>> surnames =
      ReadWordList(paths[2], 2);
  int simpUnknown = 0;
  const std::optional<std::vector<RimeEntry>> simp =
      ReadRime(simpPath, simpUnknown, false);
  // A word in both lists is an error, as within one.
  std::optional<std::vector<ListedWord>> listed =
      ReadWordList(overridesPath, kMaxTablePhraseChars, 2);
  const std::optional<std::vector<ListedWord>> placeNames =
      ReadWordList(placeNamesPath, kMaxTablePhraseChars, 2);
  const std::optional<std::vector<ListedWord>> characters =
      ReadWordList(charactersPath, 1);
  const std::optional<std::unordered_map<char32_t, char32_t>> equivalents =
      ReadCompatibilityIdeographs(unicodeDataPath);
  if (!rime || !unihan || !surnames || !simp || !listed || !placeNames ||
      !characters || !equivalents)
    return 1;
  listed->insert(listed->end(), placeNames->begin(), placeNames->end());
  // The lists given by path, appended to into, each word of two or more
  // hanzi.
  const auto appendLists = [](const std::vector<std::string>& lists,
                              std::vector<ListedWord>& into) {
    for (const std::string& path : lists) {
      const std::optional<std::vector<ListedWord>> words =
          ReadWordList(path, kMaxTablePhraseChars, 2);
      if (!words)
        return false;
      into.insert(into.end(), words->begin(), words->end());
    }
    return true;
  };
  std::vector<ListedWord> context, names;
  if (!appendLists(contextPaths, context) ||
      !appendLists(wordListPaths, *listed) || !appendLists(namesPaths, names))
    return 1;
  std::set<std::string> unguarded;
  for (const ListedWord& word : context)
    unguarded.insert(GbkOf(word.codes));
  listed->insert(listed->end(), context.begin(), context.end());
  const UnihanSyllables unihanSyllables = SyllablesOf(*unihan, *equivalents);
  if (unihanSyllables.mandarin.size() < 10000)
    Fail(paths[1], "too few kMandarin lines; is this Unihan_Readings.txt?");
  const std::optional<std::vector<std::string>> simplified =
      Simplified(t2s, *rime);
  if (!simplified)
    return 1;

  const RimeTexts texts = CollectRimeTexts(*rime, *simplified);
  std::vector<std::string> simpTexts;
  for (const RimeEntry& e : *simp)
    simpTexts.push_back(e.text);
  const RimeTexts second = CollectRimeTexts(*simp, simpTexts);
  const std::vector<std::vector<int>> standard =
      ReadingsByCell(unihanSyllables.standard);
  int toStandard = 0;
  const std::vector<int> charReading = FrequentReadings(
      texts, unihanSyllables, standard, *characters, toStandard);
  const std::vector<ListedWord> afterXing =
      SurnamesAfterXing(*surnames, *listed, charReading);
  listed->insert(listed->end(), afterXing.begin(), afterXing.end());
  PhraseChoice phrases =
      ChoosePhrases(texts, second, *listed, *placeNames, charReading,
                    ReadingsByCell(unihanSyllables.modern), unguarded);
  // The phrases' UTF-8 for the table's comments: rime's, pinyin_simp's for
  // the guards that only it has, the lists'.
  std::map<std::string, std::string> utf8Of = texts.utf8Of;
  utf8Of.insert(second.utf8Of.begin(), second.utf8Of.end());
  for (const ListedWord& word : *listed)
    utf8Of[GbkOf(word.codes)] = word.text;
  const int merged = MergeContextWords(unguarded, second, phrases, utf8Of);
  std::set<std::string> seen;
  for (const ListedWord& word : *listed) {
    const std::string gbk = GbkOf(word.codes);
    if (!seen.insert(gbk).second)
      Fail(word.text, "in two of the word lists, or twice in one");
    utf8Of[gbk] = word.text;
  }

  int charChanges = 0, truncated = 0;
  std::set<std::string> listedGbk;
  for (const ListedWord& word : *listed)
    listedGbk.insert(GbkOf(word.codes));
  const std::map<std::string, int> costOf =
      WordCosts(second, *simp, listedGbk, unguarded, phrases);
  const std::string phraseText =
      PhraseTableText(packages, phrases.kept, utf8Of, costOf);
  const std::string guardText =
      GuardTableText(packages, phrases.guards, utf8Of, costOf);
  const std::string charText =
      PhraseCharTableText(packages, charReading, charChanges);
  const std::string allText =
      AllReadingsTableText(packages, unihan->unicodeVersion, unihanSyllables,
                           charReading, truncated);
  std::vector<ListedWord> nameStarts = *surnames;
  nameStarts.insert(nameStarts.end(), names.begin(), names.end());
  const std::string surnameText = SurnameTableText(nameStarts);

  std::cerr << "gen_reading_tables: " << rime->size() << " rime entries ("
            << unknownSyllables << " with a syllable outside the table, "
            << texts.outsideGbk << " outside GBK hanzi, " << texts.tooLong
            << " longer than " << kMaxTablePhraseChars << " characters); "
            << phrases.phrases << " GBK phrases, " << phrases.kept.size()
            << " kept, " << phrases.guards.size() << " guards, "
            << phrases.undecided.size() << " with readings but no weights; "
            << charChanges << " characters read otherwise than "
            << "the cell table; " << toStandard << " characters held to "
            << "kTGHZ2013's readings; " << truncated << " polyphones cut to "
            << kMaxTableCharReadings << " readings; " << surnames->size()
            << " surnames; " << merged
            << " guards' starts joined to a context word\n";
  std::cout << "gen_reading_tables: phrases decided by rule:";
  for (int rule = 0; rule < kPhraseRules; ++rule)
    std::cout << (rule ? ", " : " ") << PhraseRuleName(PhraseRule(rule)) << ' '
              << phrases.decided[rule];
  std::cout << "; " << phrases.keptFromGuards
            << " kept since a guard inside them would read them otherwise; "
            << listed->size() << " listed words (" << placeNames->size()
            << " place names); " << phrases.undecided.size()
            << " ambiguous phrases left to the fallback"
            << (undecidedPath.empty() ? "" : ", listed in " + undecidedPath)
            << "\n";
  if (!undecidedPath.empty()) {
    std::ofstream out(undecidedPath);
    out << "# Phrases that luna_pinyin reads in several ways, unweighed, and\n"
           "# that pinyin_simp does not settle: phrase, the reading taken,\n"
           "# luna_pinyin's readings.\n";
    for (const std::string& gbk : phrases.undecided) {
      out << texts.utf8Of.at(gbk) << '\t';
      const auto kept = phrases.kept.find(gbk);
      out << (kept == phrases.kept.end() ? "(its characters')"
                                         : SyllablesText(kept->second));
      for (const auto& [syllables, weight] : texts.readings.at(gbk).List())
        out << '\t' << SyllablesText(syllables);
      out << '\n';
    }
    if (!out)
      Fail(undecidedPath, "cannot write");
  }
  if (FailureCount())
    return 1;
  const std::string& dir = paths[3];
  return WriteIfChanged(dir + "/PhraseTable.inc", phraseText) &&
                 WriteIfChanged(dir + "/GuardTable.inc", guardText) &&
                 WriteIfChanged(dir + "/PhraseCharTable.inc", charText) &&
                 WriteIfChanged(dir + "/AllReadingsTable.inc", allText) &&
                 WriteIfChanged(dir + "/SurnameTable.inc", surnameText)
             ? 0
             : 1;
}

} // namespace
} // namespace qorvane

int main(int argc, char** argv) { return qorvane::Run(argc, argv); }
