#pragma once

// Rime's luna_pinyin.dict.yaml: phrases and characters in traditional forms
// with their toneless readings and, for some, a weight; and the simplified
// form of each text by OpenCC's t2s.

#include <optional>
#include <string>
#include <vector>

namespace qorvane {

struct RimeEntry {
  std::string text;
  std::vector<int> syllables;
  double weight; // 0 where the line gives none
};

/// The entries of a rime dictionary's body whose syllables are all known;
/// unknownSyllables counts the others. nullopt when the file cannot be read.
/// With shares (luna_pinyin's percentages), the readings of a text that
/// give no weight share what the others leave of 100 %; pinyin_simp's
/// weights are counts and are kept as they are.
std::optional<std::vector<RimeEntry>>
ReadRime(const std::string& path, int& unknownSyllables, bool shares = true);

/// The simplified form of each entry's text by OpenCC's t2s (config is its
/// t2s.json), in the entries' order.
std::optional<std::vector<std::string>>
Simplified(const std::string& config, const std::vector<RimeEntry>& entries);

} // namespace qorvane
