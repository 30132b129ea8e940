// Writes the tables of the reading modes (readings/):
//   PhraseTable.inc      phrases whose readings differ from their characters'
//   PhraseCharTable.inc  characters whose most frequent reading differs from
//                        the cell table's
//   AllReadingsTable.inc every reading of each polyphone
//   SurnameTable.inc     the surnames of tools/surnames.txt
// from Rime's luna_pinyin.dict.yaml (traditional forms, mapped to simplified
// ones through OpenCC's t2s), Unicode's Unihan readings and the surname list.
//
//   gen_reading_tables --rime-package TEXT --opencc-package TEXT
//       --unihan-package TEXT --t2s T2S_JSON
//       DICT_YAML UNIHAN SURNAMES OUTPUT_DIR
//
// Each output is written only when its content changes, and none at all
// when a check fails.

#include "CharacterChoice.h"
#include "Diagnostics.h"
#include "PhraseChoice.h"
#include "ReadingCandidates.h"
#include "ReadingTablesWriter.h"
#include "RimeDictionary.h"
#include "TableFile.h"
#include "UnihanReadings.h"
#include "UnihanSyllables.h"
#include "WordList.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {
namespace {

int Run(int argc, char** argv) {
  Packages packages;
  std::string t2s;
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
    else
      paths.emplace_back(arg);
  }
  if (paths.size() != 4 || packages.rime.empty() || packages.opencc.empty() ||
      packages.unihan.empty() || t2s.empty()) {
    std::cerr << "usage: gen_reading_tables --rime-package TEXT "
                 "--opencc-package TEXT --unihan-package TEXT --t2s T2S_JSON "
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
  if (!rime || !unihan || !surnames)
    return 1;
  const UnihanSyllables unihanSyllables = SyllablesOf(*unihan);
  if (unihanSyllables.mandarin.size() < 10000)
    Fail(paths[1], "too few kMandarin lines; is this Unihan_Readings.txt?");
  const std::optional<std::vector<std::string>> simplified =
      Simplified(t2s, *rime);
  if (!simplified)
    return 1;

  const RimeTexts texts = CollectRimeTexts(*rime, *simplified);
  const std::vector<int> charReading = FrequentReadings(texts, unihanSyllables);
  const PhraseChoice phrases = ChoosePhrases(texts, charReading);

  int charChanges = 0, truncated = 0;
  const std::string phraseText =
      PhraseTableText(packages, phrases.kept, texts.utf8Of);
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
            << " kept (" << phrases.guards << " of them as guards), "
            << phrases.undecided << " with readings but no weights; "
            << charChanges << " characters read otherwise than "
            << "the cell table; " << truncated << " polyphones cut to "
            << kMaxTableCharReadings << " readings; " << surnames->size()
            << " surnames\n";
  if (FailureCount())
    return 1;
  const std::string& dir = paths[3];
  return WriteIfChanged(dir + "/PhraseTable.inc", phraseText) &&
                 WriteIfChanged(dir + "/PhraseCharTable.inc", charText) &&
                 WriteIfChanged(dir + "/AllReadingsTable.inc", allText) &&
                 WriteIfChanged(dir + "/SurnameTable.inc", surnameText)
             ? 0
             : 1;
}

} // namespace
} // namespace qorvane

int main(int argc, char** argv) { return qorvane::Run(argc, argv); }
