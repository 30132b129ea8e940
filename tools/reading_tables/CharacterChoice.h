#pragma once

// Each hanzi's reading out of context: the one that the phrase and names
// modes give a character that no phrase covers.

#include "tools/reading_tables/ReadingCandidates.h"
#include "tools/reading_tables/UnihanSyllables.h"
#include "tools/reading_tables/WordList.h"

#include <vector>

namespace qorvane {

/// The readings of each cell's character in one of UnihanSyllables' maps
/// (standard, modern), by CellTable's indexing; empty for a character that
/// the map lacks.
std::vector<std::vector<int>>
ReadingsByCell(const std::unordered_map<char32_t, std::vector<int>>& readings);

/// Whether every character of a text (GBK) reads as syllables by one of
/// its readings in byCell, or is a character that byCell lacks. With the
/// modern dictionaries' readings, 坐骑 zuo ji, 蠕动 ruan dong and 暖暖 xuan
/// xuan fail: Taiwan's readings and old books', which the mainland's
/// dictionaries do not give (骑 qi alone).
bool ReadsByDictionaries(const std::string& gbk,
                         const std::vector<int>& syllables,
                         const std::vector<std::vector<int>>& byCell);

/// The reading of each cell (CellTable's indexing), 0 where neither the
/// sources nor the cell table give one; the characters of listed
/// (tools/reading_tables/lists/character_readings.txt) take theirs. A reading that the standard
/// does not give the character gives way to the standard reading that rime
/// weighs most, else to kMandarin's first among them, else to the
/// standard's first (肋 le becomes lei, 剖 pao pou); toStandard counts them.
std::vector<int> FrequentReadings(const RimeTexts& rime,
                                  const UnihanSyllables& unihan,
                                  const std::vector<std::vector<int>>& standard,
                                  const std::vector<ListedWord>& listed,
                                  int& toStandard);

} // namespace qorvane
