#pragma once

// The Unihan readings that the reading tables take, as syllable numbers.

#include "UnihanReadings.h"

#include <unordered_map>
#include <vector>

namespace qorvane {

struct UnihanSyllables {
  /// kMandarin's readings, the most frequent first.
  std::unordered_map<char32_t, std::vector<int>> mandarin;
  /// Every reading: kMandarin's, then those of the two modern dictionaries
  /// (kXHC1983, kTGHZ2013); the Hanyu Da Zidian's (kHanyuPinyin, rich in
  /// old readings: 重 tong) only for a character that neither covers.
  std::unordered_map<char32_t, std::vector<int>> all;
};

/// The readings of unihan that are syllables of the reading modes, each
/// kept once a list.
UnihanSyllables SyllablesOf(const Unihan& unihan);

} // namespace qorvane
