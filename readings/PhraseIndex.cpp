#include "PhraseIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace qorvane {
namespace {

// The phrases are in byte order, so those that share their first two
// characters (their first four bytes) are one run: of at most 19 here.
// Each run's first phrase is found by a hash of those bytes, in a table of
// at least twice as many slots as runs, by linear probing, so that a
// probe takes a slot or two. The table is sized at start-up, as the
// phrases are those of the shared library that is loaded.
struct RunSlot {
  std::uint32_t key; ///< the four bytes, big-endian; 0 for an empty slot
  std::uint32_t first, count;
};

struct PhraseRuns {
  std::vector<RunSlot> slots;
  unsigned bits;
};

std::uint32_t KeyAt(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
         std::uint32_t(b[2]) << 8 | b[3];
}

std::size_t SlotOf(std::uint32_t key, unsigned bits) {
  return (key * 0x9E3779B1u) >> (32 - bits);
}

PhraseRuns BuildRuns() {
  const std::span<const ReadingPhrase> phrases = BuiltInPhrases();
  std::vector<std::size_t> firsts;
  for (std::size_t i = 0; i < phrases.size(); ++i)
    if (i == 0 ||
        KeyAt(phrases[i].gbk().data()) != KeyAt(phrases[i - 1].gbk().data()))
      firsts.push_back(i);
  firsts.push_back(phrases.size());
  PhraseRuns runs{{}, 10};
  while ((std::size_t(1) << runs.bits) < 2 * firsts.size())
    ++runs.bits;
  runs.slots.assign(std::size_t(1) << runs.bits, RunSlot{0, 0, 0});
  const std::size_t mask = runs.slots.size() - 1;
  for (std::size_t run = 0; run + 1 < firsts.size(); ++run) {
    const std::uint32_t key = KeyAt(phrases[firsts[run]].gbk().data());
    std::size_t slot = SlotOf(key, runs.bits);
    while (runs.slots[slot].key != 0) // no key is 0: a lead is 0x81 or more
      slot = (slot + 1) & mask;
    runs.slots[slot] = {
        key, static_cast<std::uint32_t>(firsts[run]),
        static_cast<std::uint32_t>(firsts[run + 1] - firsts[run])};
  }
  return runs;
}

PairFilter BuildFilter() {
  PairFilter filter{};
  for (const ReadingPhrase& p : BuiltInPhrases()) {
    const auto* b = reinterpret_cast<const unsigned char*>(p.gbk().data());
    AddToPairFilter(filter, PairFilterKey(PairFlatIndex(b[0], b[1]),
                                          PairFlatIndex(b[2], b[3])));
  }
  return filter;
}

PairFilter BuildTripleFilter() {
  PairFilter filter{};
  for (const ReadingPhrase& p : BuiltInPhrases()) {
    const auto* b = reinterpret_cast<const unsigned char*>(p.gbk().data());
    const std::uint32_t pair =
        PairFilterKey(PairFlatIndex(b[0], b[1]), PairFlatIndex(b[2], b[3]));
    AddToPairFilter(filter,
                    TripleKey(pair, p.gbk().size() == 4
                                        ? 0
                                        : PairFlatIndex(b[4], b[5]) + 1));
  }
  return filter;
}

// Built on first use, so that a caller in another file's start-up finds
// them made.
const PhraseRuns& Runs() {
  static const PhraseRuns runs = BuildRuns();
  return runs;
}

} // namespace

const PairFilter& BuiltInPhraseFilter() {
  static const PairFilter filter = BuildFilter();
  return filter;
}

const PairFilter& BuiltInTripleFilter() {
  static const PairFilter filter = BuildTripleFilter();
  return filter;
}

const ReadingPhrase* LongestBuiltInPhrase(std::string_view text,
                                          std::size_t pos) {
  if (pos + 4 > text.size())
    return nullptr;
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  if (!PairsPassFilter(BuiltInPhraseFilter(), b + pos) ||
      !MayStartPhrase(BuiltInTripleFilter(), b + pos, b + text.size()))
    return nullptr;
  return LookUpBuiltInPhrase(text, pos);
}

const ReadingPhrase* LookUpBuiltInPhrase(std::string_view text,
                                         std::size_t pos) {
  const std::uint32_t key = KeyAt(text.data() + pos);
  const PhraseRuns& runs = Runs();
  const std::size_t mask = runs.slots.size() - 1;
  std::size_t slot = SlotOf(key, runs.bits);
  while (runs.slots[slot].key != key) {
    if (runs.slots[slot].key == 0)
      return nullptr;
    slot = (slot + 1) & mask;
  }
  // Every phrase of the run begins as text does; the longest of those
  // that text goes on with is the match. Most are of two characters and
  // need no more reading.
  const std::string_view rest = text.substr(pos);
  const ReadingPhrase* best = nullptr;
  for (const ReadingPhrase& phrase : BuiltInPhrases().subspan(
           runs.slots[slot].first, runs.slots[slot].count)) {
    const std::size_t size = phrase.gbk().size();
    if (size <= rest.size() && (best == nullptr || size > best->gbk().size()) &&
        (size == 4 ||
         std::memcmp(phrase.gbk().data() + 4, rest.data() + 4, size - 4) == 0))
      best = &phrase;
  }
  return best;
}

} // namespace qorvane
