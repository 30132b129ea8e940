#pragma once

// The reading modes' syllables by their toneless text, as the sources spell
// them, and back.

#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// The number of a toneless syllable (ü as v) in readings/ReadingSyllables.h,
/// 0 where the reading modes have none. ju, qu and xu are spelt so, never jv,
/// qv and xv.
int ReadingSyllableNumber(std::string_view text);

/// The syllables' texts, space-separated: "zhong qing".
std::string SyllablesText(const std::vector<int>& syllables);

} // namespace qorvane
