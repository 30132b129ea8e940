#pragma once

// GB 2312 files its level-1 hanzi by reading: the cell of a polyphonic
// level-1 character is the reading that its place implies.

#include "tools/cell_table/CellOverrides.h"
#include "tools/common/UnihanReadings.h"

#include <map>
#include <string>
#include <vector>

namespace qorvane {

struct Level1Stats {
  int notFirstMandarin = 0;
  std::vector<std::string> examples;
};

// Level 1 is sorted by reading, so a polyphonic character's cell is the
// reading that its place implies. Among the sequences of candidate readings
// that never fall in code order, take the one that agrees most often with
// the first kMandarin value; then, readings that more dictionaries give.
// Characters out of order and those without a reading sit outside.
void AssignLevel1(std::vector<int>& cells,
                  const std::map<unsigned, Override>& overrides,
                  const std::vector<char32_t>& chars, const Unihan& unihan,
                  Level1Stats& stats);

// Level 1 read in code order runs through the syllables in reading order
// but for the characters out of order, each of which breaks it.
void CheckLevel1Order(const std::vector<int>& cells,
                      const std::map<unsigned, Override>& overrides);

} // namespace qorvane
