/*
 * Models how a scan reads GBK text, two bytes a character, as syllable numbers: at each character
 * it takes the longest kept phrase, else that character's own reading from charReading by cell.
 * ScanReading lets an earlier guard that runs past a phrase's start take over from the phrase.
 * StartsInside asks whether a kept phrase starting at a later character would misread a text.
 * CodeWithKept is the scan with no guards.
 */
#include "tools/reading_tables/PhraseScan.h"

#include "pinyin/CellTable.h"
#include "tools/reading_tables/ReadingCandidates.h"

#include <algorithm>

namespace qorvane {
namespace {

int CharReading(const std::string& gbk, std::size_t pos,
                const std::vector<int>& charReading) {
  // Reads the two bytes at pos as one cell, so pos + 1 must lie within gbk.
  return charReading[CellIndex(static_cast<unsigned char>(gbk[pos]),
                               static_cast<unsigned char>(gbk[pos + 1]))];
}

// The longest entry of table that starts at gbk[pos], of two characters
// or more and within gbk, or nullptr.
const PhraseMap::value_type* LongestAt(const std::string& gbk, std::size_t pos,
                                       const PhraseMap& table) {
  // Lengths fall a character at a time: with five characters left this tries 10, 8, 6 and 4 bytes,
  // and with one left it tries none.
  for (std::size_t length = std::min(gbk.size() - pos, 2 * kMaxTablePhraseChars);
       length >= 4; length -= 2)
    if (const auto found = table.find(gbk.substr(pos, length));
        found != table.end())
      return &*found;
  return nullptr;
}

// Whether the characters of a phrase from its character first on read as
// their characters' readings alone.
bool ReadsAsCharacters(const std::string& gbk, const std::vector<int>& syllables,
                       std::size_t first, const std::vector<int>& charReading) {
  for (std::size_t c = first; c < syllables.size(); ++c)
    if (syllables[c] != CharReading(gbk, 2 * c, charReading))
      return false;
  return true;
}

} // namespace

std::vector<int> ScanReading(const std::string& gbk, const PhraseMap& kept,
                             const PhraseMap& guards,
                             const std::vector<int>& charReading) {
  std::vector<int> syllables;
  // Guards are sought only after from, the end of the last phrase or guard taken, so none reaches
  // back into text a phrase has read.
  for (std::size_t pos = 0, from = 0; pos < gbk.size();) {
    const auto* phrase = LongestAt(gbk, pos, kept);
    if (phrase == nullptr) {
      syllables.push_back(CharReading(gbk, pos, charReading));
      pos += 2;
      continue;
    }
    const std::vector<int>* taken = &phrase->second;
    std::size_t start = pos, size = phrase->first.size();
    // The farthest start is tried first, so the earliest guard wins. With from 0 and pos 4, a
    // 6-byte guard at 0 is taken and only its third syllable is appended, since the first two
    // characters were already read singly.
    for (std::size_t back = std::min((pos - from) / 2, kMaxTablePhraseChars - 1);
         back > 0; --back)
      if (const auto* guard = LongestAt(gbk, pos - 2 * back, guards);
          guard != nullptr && guard->first.size() > 2 * back) {
        taken = &guard->second;
        start = pos - 2 * back;
        size = guard->first.size();
        break;
      }
    syllables.insert(syllables.end(), taken->begin() + (pos - start) / 2,
                     taken->end());
    pos = from = start + size;
  }
  return syllables;
}

bool StartsInside(const std::string& gbk, const std::vector<int>& syllables,
                  const PhraseMap& kept, const std::vector<int>& charReading) {
  for (std::size_t i = 2; i < gbk.size(); i += 2) {
    const std::string rest = gbk.substr(i);
    // Map order keeps every phrase that starts with rest's first character together from
    // lower_bound on.
    for (auto it = kept.lower_bound(rest.substr(0, 2));
         it != kept.end() && it->first.compare(0, 2, rest, 0, 2) == 0; ++it) {
      const std::size_t common = std::min(rest.size(), it->first.size());
      // A phrase that agrees with rest over their common length misreads when its syllables there
      // differ from those given from i / 2 on, or when it runs past gbk's end and reads the
      // characters after it otherwise than alone.
      if (it->first.compare(0, common, rest, 0, common) == 0 &&
          (!std::equal(it->second.begin(), it->second.begin() + common / 2,
                       syllables.begin() + i / 2) ||
           (it->first.size() > rest.size() &&
            !ReadsAsCharacters(it->first, it->second, rest.size() / 2,
                               charReading))))
        return true;
    }
  }
  return false;
}

std::vector<int> CodeWithKept(const std::string& gbk, const PhraseMap& kept,
                              const std::vector<int>& charReading) {
  static const PhraseMap kNoGuards;
  return ScanReading(gbk, kept, kNoGuards, charReading);
}

} // namespace qorvane
