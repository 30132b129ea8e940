#pragma once

// The Unihan readings that the reading tables take, as syllable numbers.

#include "tools/common/UnihanReadings.h"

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
  /// kTGHZ2013's readings: those that the 《通用规范汉字字典》 of 2013, the
  /// mainland's standard, gives each of its 8,105 characters.
  std::unordered_map<char32_t, std::vector<int>> standard;
  /// The readings of both modern dictionaries (kTGHZ2013, kXHC1983): the
  /// 1983 《现代汉语词典》 keeps readings of words that the 2013 field leaves
  /// out (乘 sheng in 大乘, 属 zhu in 属意, 六 lu in 六安).
  std::unordered_map<char32_t, std::vector<int>> modern;
};

/// The readings of unihan that are syllables of the reading modes, each
/// kept once a list. A compatibility ideograph that Unihan gives no
/// reading takes those of its canonical equivalent (equivalents, from
/// ReadCompatibilityIdeographs).
UnihanSyllables SyllablesOf(const Unihan& unihan,
                            const std::unordered_map<char32_t, char32_t>& equivalents);

} // namespace qorvane
