#include "readings/PhraseIndex.h"

#include <cstring>

namespace qorvane {
namespace {

// The entries are in byte order, so those that share their first two
// characters (their first four bytes) are one run. Each run's first entry
// is found by a hash of those bytes, in a table of at least twice as many
// slots as runs, by linear probing, so that a probe takes a slot or two.
// The table is sized at start-up, as the entries are those of the shared
// library that is loaded.

std::uint32_t KeyAt(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
         std::uint32_t(b[2]) << 8 | b[3];
}

std::size_t SlotOf(std::uint32_t key, unsigned bits) {
  return (key * 0x9E3779B1u) >> (32 - bits);
}

void AddRuns(PhraseIndex& index) {
  const std::span<const ReadingPhrase> entries = index.entries;
  std::vector<std::size_t> firsts;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (i == 0 ||
        KeyAt(entries[i].gbk().data()) != KeyAt(entries[i - 1].gbk().data()))
      firsts.push_back(i);
  firsts.push_back(entries.size());
  index.runBits = 10;
  while ((std::size_t(1) << index.runBits) < 2 * firsts.size())
    ++index.runBits;
  index.runs.assign(std::size_t(1) << index.runBits, PhraseRunSlot{0, 0, 0});
  const std::size_t mask = index.runs.size() - 1;
  for (std::size_t run = 0; run + 1 < firsts.size(); ++run) {
    const std::uint32_t key = KeyAt(entries[firsts[run]].gbk().data());
    std::size_t slot = SlotOf(key, index.runBits);
    while (index.runs[slot].key != 0) // no key is 0: a lead is 0x81 or more
      slot = (slot + 1) & mask;
    index.runs[slot] = {
        key, static_cast<std::uint32_t>(firsts[run]),
        static_cast<std::uint32_t>(firsts[run + 1] - firsts[run])};
  }
}

void AddFilters(PhraseIndex& index) {
  for (const ReadingPhrase& p : index.entries) {
    const auto* b = reinterpret_cast<const unsigned char*>(p.gbk().data());
    const std::uint32_t pair =
        PairFilterKey(PairFlatIndex(b[0], b[1]), PairFlatIndex(b[2], b[3]));
    AddToPairFilter(index.pairs, pair);
    AddToPairFilter(index.triples,
                    TripleKey(pair, p.gbk().size() == 4
                                        ? 0
                                        : PairFlatIndex(b[4], b[5]) + 1));
  }
}

PhraseIndex MakeIndex(std::span<const ReadingPhrase> sorted) {
  PhraseIndex index{sorted, {}, {}, {}, 0};
  AddRuns(index);
  AddFilters(index);
  return index;
}

} // namespace

// Made on first use, so that a caller in another file's start-up finds
// them made.
const PhraseIndex& BuiltInPhraseIndex() {
  static const PhraseIndex index = MakeIndex(BuiltInPhrases());
  return index;
}

const PhraseIndex& BuiltInGuardIndex() {
  static const PhraseIndex index = MakeIndex(BuiltInGuards());
  return index;
}

namespace {

// Every two characters in a row of a guard: a guard that covers pos holds
// the character before pos and the one at pos, so most places where a
// phrase starts need no look-back.
PairFilter BuildGuardSplits() {
  PairFilter filter{};
  for (const ReadingPhrase& guard : BuiltInGuards()) {
    const auto* b = reinterpret_cast<const unsigned char*>(guard.gbk().data());
    for (std::size_t i = 2; i < guard.gbk().size(); i += 2)
      AddToPairFilter(filter, PairFilterKey(PairFlatIndex(b[i - 2], b[i - 1]),
                                            PairFlatIndex(b[i], b[i + 1])));
  }
  return filter;
}

const PairFilter& GuardSplits() {
  static const PairFilter filter = BuildGuardSplits();
  return filter;
}

} // namespace

std::span<const ReadingPhrase> RunAt(const PhraseIndex& index,
                                     std::string_view text, std::size_t pos) {
  if (pos + 4 > text.size() ||
      !PairsPassFilter(index.pairs,
                       reinterpret_cast<const unsigned char*>(text.data()) + pos))
    return {};
  const std::uint32_t key = KeyAt(text.data() + pos);
  const std::size_t mask = index.runs.size() - 1;
  for (std::size_t slot = SlotOf(key, index.runBits);;
       slot = (slot + 1) & mask) {
    if (index.runs[slot].key == key)
      return index.entries.subspan(index.runs[slot].first,
                                   index.runs[slot].count);
    if (index.runs[slot].key == 0)
      return {};
  }
}

const ReadingPhrase* LookUpEntry(const PhraseIndex& index,
                                 std::string_view text, std::size_t pos) {
  const std::uint32_t key = KeyAt(text.data() + pos);
  const std::size_t mask = index.runs.size() - 1;
  std::size_t slot = SlotOf(key, index.runBits);
  while (index.runs[slot].key != key) {
    if (index.runs[slot].key == 0)
      return nullptr;
    slot = (slot + 1) & mask;
  }
  // Every entry of the run begins as text does; the longest of those that
  // text goes on with is the match. Most are of two characters and need
  // no more reading.
  const std::string_view rest = text.substr(pos);
  const ReadingPhrase* best = nullptr;
  for (const ReadingPhrase& entry : index.entries.subspan(
           index.runs[slot].first, index.runs[slot].count)) {
    const std::size_t size = entry.gbk().size();
    if (size <= rest.size() && (best == nullptr || size > best->gbk().size()) &&
        (size == 4 ||
         std::memcmp(entry.gbk().data() + 4, rest.data() + 4, size - 4) == 0))
      best = &entry;
  }
  return best;
}

// A guard is hanzi only, so the characters before pos that one could start
// at are the pairs just before it. Going back from a place where a
// character starts, bytes 0x81-0xFE can only pair up as they do forwards:
// the byte before the first of them is no lead, so a character starts
// after it, and from there each of them is a lead or its trail. Any other
// byte ends the search (a trail under 0x81 might be ASCII after a pair),
// so that a guard whose characters before pos include one of GBK/3 or /4
// with such a trail is not seen; so does from, where the phrase before
// ended.
const ReadingPhrase* CoveringGuard(std::string_view text, std::size_t from,
                                   std::size_t pos, std::size_t& start) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t back = 0; // the pairs before pos that a guard may start at
  while (back + 1 < kMaxPhraseChars && pos >= from + 2 * (back + 1) &&
         b[pos - 2 * (back + 1)] - 0x81u < 0x7Eu &&
         b[pos - 2 * back - 1] - 0x81u < 0x7Eu)
    ++back;
  if (back == 0 || !PassesPairFilter(GuardSplits(),
                                     PairFilterKey(PairFlatIndex(b[pos - 2],
                                                                 b[pos - 1]),
                                                   PairFlatIndex(b[pos],
                                                                 b[pos + 1]))))
    return nullptr;
  const PhraseIndex& guards = BuiltInGuardIndex();
  for (; back > 0; --back) {
    const ReadingPhrase* guard = LongestEntry(guards, text, pos - 2 * back);
    if (guard != nullptr && guard->gbk().size() > 2 * back) {
      start = pos - 2 * back;
      return guard;
    }
  }
  return nullptr;
}

PhraseAtPos PhraseOrGuardAt(std::string_view text, std::size_t from,
                            std::size_t pos, const ReadingPhrase* phrase) {
  if (phrase == nullptr)
    return {nullptr, 0};
  std::size_t start = 0;
  if (const ReadingPhrase* guard = CoveringGuard(text, from, pos, start))
    return {guard->syllables.data() + (pos - start) / 2,
            start + guard->gbk().size() - pos};
  return {phrase->syllables.data(), phrase->gbk().size()};
}

} // namespace qorvane
