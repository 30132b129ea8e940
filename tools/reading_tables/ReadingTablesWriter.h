#pragma once

// The text of each table of readings/, with a banner that names its
// sources, their packages and licences, and how to regenerate it.

#include "tools/reading_tables/UnihanSyllables.h"
#include "tools/reading_tables/WordList.h"

#include <map>
#include <string>
#include <vector>

namespace qorvane {

/// The most readings of one character that the every-reading table keeps.
inline constexpr std::size_t kMaxTableCharReadings = 8;

/// The Debian packages of the sources, "name version".
struct Packages {
  std::string rime, opencc, unihan, pinyinSimp;
};

/// PhraseTable.inc: the phrases kept (by GBK bytes), utf8Of their text.
std::string PhraseTableText(const Packages& packages,
                            const std::map<std::string, std::vector<int>>& kept,
                            const std::map<std::string, std::string>& utf8Of,
                            const std::map<std::string, int>& costOf);

/// GuardTable.inc: the guards (by GBK bytes), utf8Of their text.
std::string GuardTableText(const Packages& packages,
                           const std::map<std::string, std::vector<int>>& guards,
                           const std::map<std::string, std::string>& utf8Of,
                           const std::map<std::string, int>& costOf);

/// PhraseCharTable.inc: the cells whose reading (charReading, by cell)
/// differs from the cell table's; changes counts them.
std::string PhraseCharTableText(const Packages& packages,
                                const std::vector<int>& charReading,
                                int& changes);

/// AllReadingsTable.inc: every reading of each GBK polyphone with a reading
/// (charReading, by cell); truncated counts those cut to
/// kMaxTableCharReadings.
std::string AllReadingsTableText(const Packages& packages,
                                 const std::string& unicodeVersion,
                                 const UnihanSyllables& unihan,
                                 const std::vector<int>& charReading,
                                 int& truncated);

/// SurnameTable.inc.
std::string SurnameTableText(const std::vector<ListedWord>& surnames);

} // namespace qorvane
