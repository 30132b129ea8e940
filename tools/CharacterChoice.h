#pragma once

// Each hanzi's reading out of context: the one that the phrase and names
// modes give a character that no phrase covers.

#include "ReadingCandidates.h"
#include "UnihanSyllables.h"

#include <vector>

namespace qorvane {

/// The reading of each cell (CellTable's indexing), 0 where neither the
/// sources nor the cell table give one.
std::vector<int> FrequentReadings(const RimeTexts& rime,
                                  const UnihanSyllables& unihan);

} // namespace qorvane
