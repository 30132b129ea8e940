#pragma once

// Each hanzi's reading out of context: the one that the phrase and names
// modes give a character that no phrase covers.

#include "ReadingCandidates.h"
#include "UnihanSyllables.h"
#include "WordList.h"

#include <vector>

namespace qorvane {

/// The reading of each cell (CellTable's indexing), 0 where neither the
/// sources nor the cell table give one; the characters of listed
/// (tools/character_readings.txt) take theirs.
std::vector<int> FrequentReadings(const RimeTexts& rime,
                                  const UnihanSyllables& unihan,
                                  const std::vector<ListedWord>& listed);

} // namespace qorvane
