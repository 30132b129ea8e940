#pragma once

// The built-in phrases as the phrase scan looks them up: a filter over
// their first two characters, which the code loops read for every pair; a
// filter over their first three for the pairs that pass it; and a hash of
// the runs of phrases that share their first two characters.

#include "PairFilter.h"
#include "PhraseTables.h"

#include <cstddef>
#include <string_view>

namespace qorvane {

/// The first two characters of every built-in phrase.
const PairFilter& BuiltInPhraseFilter();

/// Their first three characters, or two for a phrase of two (TripleKey).
const PairFilter& BuiltInTripleFilter();

/// The longest built-in phrase that text begins with at pos, or nullptr;
/// the filters first, as most pairs start none.
const ReadingPhrase* LongestBuiltInPhrase(std::string_view text,
                                          std::size_t pos);

/// The same for text[pos] of four bytes at least, without the filters: for
/// a caller that has asked them.
const ReadingPhrase* LookUpBuiltInPhrase(std::string_view text,
                                         std::size_t pos);

} // namespace qorvane
