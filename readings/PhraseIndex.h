#pragma once

// The built-in phrases and guards as the phrase scan looks them up: a
// filter over their first two characters, which the code loops read for
// every pair; a filter over their first three for the pairs that pass it;
// and a hash of the runs of entries that share their first two characters.

#include "pinyin/PairFilter.h"
#include "readings/PhraseTables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qorvane {

/// A run of entries that share their first four bytes, by the hash of those.
struct PhraseRunSlot {
  std::uint32_t key; ///< the four bytes, big-endian; 0 for an empty slot
  std::uint32_t first, count;
};

struct PhraseIndex {
  std::span<const ReadingPhrase> entries; ///< in GBK byte order
  PairFilter pairs;   ///< the first two characters of every entry
  PairFilter triples; ///< their first three, or two for an entry of two
  std::vector<PhraseRunSlot> runs;
  unsigned runBits;
};

/// The index of every built-in phrase, and that of the guards; made on
/// first use.
const PhraseIndex& BuiltInPhraseIndex();
const PhraseIndex& BuiltInGuardIndex();

/// The longest entry of index that text begins with at text[pos], of four
/// bytes at least, without the filters: for a caller that has asked them.
const ReadingPhrase* LookUpEntry(const PhraseIndex& index,
                                 std::string_view text, std::size_t pos);

/// The same for any pos, or nullptr; the filters first, as most pairs start
/// none. In the header, as the walk asks it at every hanzi.
inline const ReadingPhrase* LongestEntry(const PhraseIndex& index,
                                         std::string_view text,
                                         std::size_t pos) {
  if (pos + 4 > text.size())
    return nullptr;
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  if (!PairsPassFilter(index.pairs, b + pos) ||
      !MayStartPhrase(index.triples, b + pos, b + text.size()))
    return nullptr;
  return LookUpEntry(index, text, pos);
}

/// The entries of index that share text's first two characters at pos (a
/// run of the order, any of which text may go on with or not), or none;
/// the filter over first pairs first. For the word lattice, which weighs
/// every entry that starts at pos.
std::span<const ReadingPhrase> RunAt(const PhraseIndex& index,
                                     std::string_view text, std::size_t pos);

/// The guard that the scan would be inside at pos: the one that starts at
/// the first character in [from, pos) where one that runs on past pos
/// starts, or nullptr; start is set to where. from and pos are where
/// characters start, and no phrase was taken in [from, pos).
const ReadingPhrase* CoveringGuard(std::string_view text, std::size_t from,
                                   std::size_t pos, std::size_t& start);

/// What the scan takes at pos: size bytes read as syllables, or size 0.
struct PhraseAtPos {
  const std::uint16_t* syllables;
  std::size_t size;
};

/// The longest built-in phrase that starts at pos, where one does, unless
/// a guard covers pos (CoveringGuard): then the rest of the guard from pos,
/// read as the guard is. So a phrase that starts inside a word that its
/// characters read as they are does not take it apart (面的 mian di in
/// 下面的), and one that the word holds reads as the word does.
/// phrase is the longest built-in phrase at pos, found by the caller.
PhraseAtPos PhraseOrGuardAt(std::string_view text, std::size_t from,
                            std::size_t pos, const ReadingPhrase* phrase);

} // namespace qorvane
