#pragma once

// The readings that rime gives each GBK text (a character or a phrase), by
// its own form or by the traditional forms whose simplified form it is.

#include "tools/reading_tables/RimeDictionary.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qorvane {

/// The longest phrase the table takes; rime's few longer ones are sayings.
inline constexpr std::size_t kMaxTablePhraseChars = 8;

/// A reading and the weight that rime gives it, summed over its lines.
using WeightedReadings = std::vector<std::pair<std::vector<int>, double>>;

struct Candidates {
  /// The text's own entries, and those of the traditional texts whose
  /// simplified form it is (used only where it has none of its own).
  WeightedReadings own, simplified;

  const WeightedReadings& List() const {
    return own.empty() ? simplified : own;
  }
};

struct RimeTexts {
  std::map<std::string, Candidates> readings; // by GBK bytes
  std::map<std::string, std::string> utf8Of;
  /// The traditional texts of a simplified one.
  std::map<std::string, std::set<std::string>> sourcesOf;
  /// The texts that are an entry's traditional form, OpenCC's t2s giving
  /// them another simplified one (擰乾, not 乾坤).
  std::set<std::string> traditional;
  int outsideGbk = 0, tooLong = 0; // entries left out
};

/// Every GBK text that rime reads, by its own or its simplified form
/// (simplified[i] is entries[i]'s).
RimeTexts CollectRimeTexts(const std::vector<RimeEntry>& entries,
                           const std::vector<std::string>& simplified);

} // namespace qorvane
