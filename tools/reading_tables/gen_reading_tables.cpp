// Writes the tables of the reading modes (readings/):
//   PhraseTable.inc      phrases whose readings differ from their characters'
//   GuardTable.inc       words that keep those phrases from starting inside them
//   PhraseCharTable.inc  characters whose most frequent reading differs from
//                        the cell table's
//   AllReadingsTable.inc every reading of each polyphone
//   SurnameTable.inc     the surnames of tools/surnames.txt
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
//       --unicode-data UNICODEDATA_TXT [--undecided OUT_TXT]
//       DICT_YAML UNIHAN SURNAMES OUTPUT_DIR
//
// It prints how many phrases each rule of PhraseChoice decided; --undecided
// lists those that only the fallback decided, a line each.
//
// Each output is written only when its content changes, and none at all
// when a check fails.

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

int Run(int argc, char** argv) {
  Packages packages;
  std::string t2s, simpPath, placeNamesPath, overridesPath, charactersPath,
      unicodeDataPath, undecidedPath;
  std::vector<std::string> paths;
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
                 "--character-readings TXT --unicode-data UnicodeData.txt "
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
  const PhraseChoice phrases =
      ChoosePhrases(texts, second, *listed, *placeNames, charReading,
                    ReadingsByCell(unihanSyllables.modern));
  // The phrases' UTF-8 for the table's comments: rime's, pinyin_simp's for
  // the guards that only it has, the lists'.
  std::map<std::string, std::string> utf8Of = texts.utf8Of;
  utf8Of.insert(second.utf8Of.begin(), second.utf8Of.end());
  std::set<std::string> seen;
  for (const ListedWord& word : *listed) {
    const std::string gbk = GbkOf(word.codes);
    if (!seen.insert(gbk).second)
      Fail(word.text, "in both phrase_overrides.txt and place_names.txt");
    utf8Of[gbk] = word.text;
  }

  int charChanges = 0, truncated = 0;
  const std::string phraseText =
      PhraseTableText(packages, phrases.kept, utf8Of);
  const std::string guardText =
      GuardTableText(packages, phrases.guards, utf8Of);
  const std::string charText =
      PhraseCharTableText(packages, charReading, charChanges);
  const std::string allText =
      AllReadingsTableText(packages, unihan->unicodeVersion, unihanSyllables,
                           charReading, truncated);
  const std::string surnameText = SurnameTableText(*surnames);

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
            << " surnames\n";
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
