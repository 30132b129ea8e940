#pragma once

// The built-in phrases as the phrase scan looks them up: a filter over
// their first two characters, which the code loops read for every pair,
// and for the pairs that pass it, a hash of the runs of phrases that share
// their first two characters.

#include "PairFilter.h"
#include "PhraseTables.h"

#include <cstddef>
#include <string_view>

namespace qorvane {

/// The first two characters of every built-in phrase.
const PairFilter& BuiltInPhraseFilter();

/// The longest built-in phrase that text begins with at pos, or nullptr.
const ReadingPhrase* LongestBuiltInPhrase(std::string_view text,
                                          std::size_t pos);

} // namespace qorvane
