#pragma once

// Which phrases the phrase table keeps, and with which reading.

#include "ReadingCandidates.h"

#include <map>
#include <string>
#include <vector>

namespace qorvane {

struct PhraseChoice {
  /// The phrases kept, by GBK bytes, with their readings.
  std::map<std::string, std::vector<int>> kept;
  std::size_t phrases = 0; // GBK phrases considered
  std::size_t guards = 0;  // kept only to keep another phrase out
  std::size_t undecided = 0;
};

/// The phrases of rime whose reading the characters' readings (by cell,
/// charReading) and the shorter phrases kept do not give, and those inside
/// which such a phrase could start.
PhraseChoice ChoosePhrases(const RimeTexts& rime,
                           const std::vector<int>& charReading);

} // namespace qorvane
