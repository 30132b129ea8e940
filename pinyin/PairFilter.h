#pragma once

// A filter over two two-byte characters in a row, for the phrase scan: a
// blocked Bloom filter keyed by the pairs' flat indexes, (lead - 0x81) * 192
// + trail - 0x40. A 32-bit word is chosen by a hash of the key and three of
// its bits by other bits of it, so that a probe is one load, and the block
// loop gathers sixteen. Most hanzi in running
// text that may start a phrase are not followed by one of its second
// characters, and the filter tells so before any search; a false alarm
// (0.3 % of random pairs against the built-in phrases) only costs the
// search.

#include "pinyin/CellTable.h"
#include "pinyin/PairTables.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qorvane {

inline constexpr unsigned kPairFilterWordBits = 13; // 8,192 words, 32 KiB

/// Word 0 holds no bits, so that a probe of it never passes; the hashes
/// choose among the others.
using PairFilter =
    std::array<std::uint32_t, (std::size_t(1) << kPairFilterWordBits) + 1>;

/// The flat index of (lead, trail), lead 0x81-0xFE and trail 0x40-0xFF.
constexpr std::uint32_t PairFlatIndex(unsigned lead, unsigned trail) {
  return (lead - kFirstLead) * std::uint32_t(kPairColumns) +
         (trail - kFirstTrail);
}

/// The key of two flat indexes (each under 2^15).
constexpr std::uint32_t PairFilterKey(std::uint32_t first,
                                      std::uint32_t second) {
  return first << 15 | second;
}

struct PairFilterProbe {
  std::size_t word;
  std::uint32_t bits;
};

// One multiplication makes the word and the bits, so that the block loop
// spends one on sixteen keys.
inline constexpr std::uint32_t kPairFilterHash = 0x9E3779B1u;

constexpr PairFilterProbe PairFilterProbeOf(std::uint32_t key) {
  const std::uint32_t h = key * kPairFilterHash;
  return {1 + (h >> (32 - kPairFilterWordBits)),
          (std::uint32_t(1) << ((h >> 14) & 31)) |
              (std::uint32_t(1) << ((h >> 9) & 31)) |
              (std::uint32_t(1) << ((h >> 4) & 31))};
}

constexpr void AddToPairFilter(PairFilter& filter, std::uint32_t key) {
  const PairFilterProbe probe = PairFilterProbeOf(key);
  filter[probe.word] |= probe.bits;
}

constexpr bool PassesPairFilter(const PairFilter& filter, std::uint32_t key) {
  const PairFilterProbe probe = PairFilterProbeOf(key);
  return (filter[probe.word] & probe.bits) == probe.bits;
}

/// Whether a pair follows the pair at b and the two pass filter. Reads b[0]
/// to b[3], and decides without a branch: where no pair follows, the probe
/// is of word 0, which never passes.
constexpr bool PairsPassFilter(const PairFilter& filter,
                               const unsigned char* b) {
  const bool pairFollows = (b[2] - 0x81u < 0x7Eu) & (b[3] >= 0x40);
  PairFilterProbe probe = PairFilterProbeOf(
      PairFilterKey(PairFlatIndex(b[0], b[1]), PairFlatIndex(b[2], b[3])));
  probe.word &= std::size_t(0) - std::size_t(pairFollows);
  return (filter[probe.word] & probe.bits) == probe.bits;
}

// Most pairs of characters that start a phrase start only longer ones
// (不一 starts 不一而足), which the text seldom goes on with. A second
// filter holds each phrase's first three characters, or its two and none,
// keyed by TripleKey.

/// The key of a pair key and a third character's flat index + 1 (0: none).
constexpr std::uint32_t TripleKey(std::uint32_t pairKey, std::uint32_t third) {
  return pairKey * 0x85EBCA77u + third;
}

/// Whether a phrase that triples holds may start at b, a pair followed by
/// a pair: one of two characters, or one of three or more whose third
/// follows. Reads b[0] to b[5], and decides without a branch.
constexpr bool MayStartPhraseAt(const PairFilter& triples,
                                const unsigned char* b) {
  const std::uint32_t pair =
      PairFilterKey(PairFlatIndex(b[0], b[1]), PairFlatIndex(b[2], b[3]));
  const bool thirdIsPair = (b[4] - 0x81u < 0x7Eu) & (b[5] >= 0x40);
  const bool two = PassesPairFilter(triples, TripleKey(pair, 0));
  const bool three =
      PassesPairFilter(triples, TripleKey(pair, PairFlatIndex(b[4], b[5]) + 1));
  return unsigned(two) | (unsigned(thirdIsPair) & unsigned(three));
}

/// The same where the text may end at end, before b[5].
constexpr bool MayStartPhrase(const PairFilter& triples, const unsigned char* b,
                              const unsigned char* end) {
  if (end - b >= 6)
    return MayStartPhraseAt(triples, b);
  return PassesPairFilter(triples,
                          TripleKey(PairFilterKey(PairFlatIndex(b[0], b[1]),
                                                  PairFlatIndex(b[2], b[3])),
                                    0));
}

} // namespace qorvane
