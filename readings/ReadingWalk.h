#pragma once

// The reading walk of the phrase and names modes: each character of a GBK
// text with its reading in context, from the user's phrases, the built-in
// phrases and guards, the surname step and each hanzi's reading out of
// context. In the header, as a template over what is done with each
// reading, since it runs once a character.

#include "pinyin/GbkChar.h"
#include "readings/CellReadings.h"
#include "readings/PhraseIndex.h"
#include "readings/PhraseMatch.h"
#include "readings/SurnameReading.h"
#include "readings/UserPhrases.h"

#include <qorvane/Readings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace qorvane {
namespace walk {

// Calls emit(pos, 2, syllable) for each character of a matched phrase.
template <typename Emit>
bool EmitPhrase(std::size_t pos, const ReadingPhrase& phrase, Emit& emit) {
  for (std::size_t c = 0; c < phrase.gbk().size() / 2; ++c)
    if (!emit(pos + 2 * c, 2, phrase.syllables[c]))
      return false;
  return true;
}

/// Whether the phrase and names modes read a text by the word lattice
/// (ReadPhraseWindow) where the longest-first scan takes a phrase. Off:
/// on the held-out lists it read one word fewer right than the scan, and
/// it made the phrase mode 1.75 times slower (docs/accuracy.md).
inline constexpr bool kWordLattice = false;

/// The cost of a single hanzi in the word lattice, in the quarters of
/// ReadingPhrase::cost: that of a word of weight 1/2 in pinyin_simp (whose
/// weights total about 9.5e7), above every word's, so that a known word
/// beats its characters read alone.
inline constexpr int kSingleHanziCost = 76;

/// How much cheaper than the longest-first scan's reading the lattice's
/// best must be to replace it, in the same quarters: the evidence that
/// overturns a reading the scan's guards and lists chose, about a third of
/// a word's share in e (one word 1.4 times as frequent as another).
inline constexpr int kLatticeMargin = 10;

// A node of the lattice: the cheapest way to read the run up to it, by
// its last step (chars hanzi read as syllables, or as their characters'
// readings when syllables is null).
struct LatticeStep {
  int cost;
  unsigned chars;
  const std::uint16_t* syllables;
};

// The words of the lattice of text[pos, end) (hanzi with a cell each):
// each built-in phrase and guard that text holds at a hanzi, by the hanzi
// it starts at, in the text's order.
struct LatticeWord {
  std::size_t at; // in hanzi from pos
  const ReadingPhrase* entry;
};

inline void CollectLatticeWords(std::string_view text, std::size_t pos,
                                std::vector<LatticeWord>& words) {
  words.clear();
  const PhraseIndex* indexes[] = {&BuiltInPhraseIndex(), &BuiltInGuardIndex()};
  for (std::size_t at = pos; at + 4 <= text.size(); at += 2)
    for (const PhraseIndex* index : indexes)
      for (const ReadingPhrase& entry : RunAt(*index, text, at)) {
        const std::size_t size = entry.gbk().size();
        if (at + size <= text.size() &&
            (size == 4 || text.compare(at + 4, size - 4, entry.gbk(), 4,
                                       size - 4) == 0))
          words.push_back({(at - pos) / 2, &entry});
      }
}

// The Viterbi pass over the lattice of text[pos, end) with its words:
// the least cost to each node into steps, a word or a hanzi alone a step.
// With reading (a syllable a hanzi), only the steps that read the text
// so. At equal cost the longer last word wins, as the longest-first scan
// takes it. Returns the cost of the whole run, or INT_MAX where no path
// reads it so.
inline int LatticePass(std::string_view text, std::size_t pos,
                       const std::vector<LatticeWord>& words,
                       const std::uint16_t* reading,
                       std::vector<LatticeStep>& steps) {
  const std::size_t n = (text.size() - pos) / 2;
  constexpr int kNone = std::numeric_limits<int>::max();
  steps.assign(n + 1, LatticeStep{kNone, 0, nullptr});
  steps[0].cost = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto& frequent = FrequentSyllables();
  auto word = words.begin();
  for (std::size_t i = 0; i < n; ++i) {
    const int cost = steps[i].cost;
    const auto relax = [&](unsigned chars, int step,
                           const std::uint16_t* syllables) {
      LatticeStep& to = steps[i + chars];
      if (cost + step < to.cost || (cost + step == to.cost && chars > to.chars))
        to = {cost + step, chars, syllables};
    };
    const std::size_t at = pos + 2 * i;
    const bool reachable = cost != kNone;
    if (reachable && (!reading || reading[i] ==
                                      frequent[CellIndex(bytes[at], bytes[at + 1])]))
      relax(1, kSingleHanziCost, nullptr);
    for (; word != words.end() && word->at == i; ++word) {
      const ReadingPhrase& entry = *word->entry;
      const std::size_t chars = entry.gbk().size() / 2;
      if (reachable &&
          (!reading || std::equal(entry.syllables.begin(),
                                  entry.syllables.begin() + chars, reading + i)))
        relax(static_cast<unsigned>(chars), entry.cost, entry.syllables.data());
    }
  }
  return steps[n].cost;
}

// Where the scan takes a phrase at pos (first, as PhraseOrGuardAt gives
// it), the window of the lattice: from pos to the end of every word that
// starts in it, so that no word runs past its end. Its words into words.
inline std::size_t CollectLatticeWindow(std::string_view text, std::size_t pos,
                                        std::size_t firstSize,
                                        std::vector<LatticeWord>& words) {
  words.clear();
  const PhraseIndex* indexes[] = {&BuiltInPhraseIndex(), &BuiltInGuardIndex()};
  std::size_t until = pos + firstSize;
  for (std::size_t at = pos; at < until; at += 2)
    for (const PhraseIndex* index : indexes)
      for (const ReadingPhrase& entry : RunAt(*index, text, at)) {
        const std::size_t size = entry.gbk().size();
        if (at + size <= text.size() &&
            (size == 4 || text.compare(at + 4, size - 4, entry.gbk(), 4,
                                       size - 4) == 0)) {
          words.push_back({(at - pos) / 2, &entry});
          until = std::max(until, at + size);
        }
      }
  return until;
}

// The longest-first scan's reading of text[pos, until), from its first
// phrase or guard's rest (first) on: then at each hanzi the longest
// built-in phrase, unless a guard covers it, else the hanzi's reading
// alone; into reading. No word that starts in the window runs past until.
inline void ScanWindow(std::string_view text, std::size_t pos,
                       std::size_t until, PhraseAtPos first,
                       std::vector<std::uint16_t>& reading) {
  reading.assign(first.syllables, first.syllables + first.size / 2);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto& frequent = FrequentSyllables();
  const PhraseIndex& phrases = BuiltInPhraseIndex();
  for (std::size_t at = pos + first.size, from = at; at < until;) {
    if (const ReadingPhrase* phrase = LongestEntry(phrases, text, at)) {
      if (const PhraseAtPos match = PhraseOrGuardAt(text, from, at, phrase);
          match.size != 0) {
        reading.insert(reading.end(), match.syllables,
                       match.syllables + match.size / 2);
        at += match.size;
        from = at;
        continue;
      }
    }
    reading.push_back(frequent[CellIndex(bytes[at], bytes[at + 1])]);
    at += 2;
  }
}

/// The reading of the text from pos, where the longest-first scan takes
/// match (PhraseOrGuardAt at pos),
/// into reading, a syllable a hanzi; returns where it ends. Without the
/// lattice, match alone. With it, the window of the words that overlap
/// from pos on (CollectLatticeWindow) reads as the scan reads it, unless
/// the lattice's cheapest segmentation costs less than the cheapest one
/// that reads it so by kLatticeMargin: then by that segmentation (一宿舍
/// yi su she, as 宿舍 is far more frequent than 一宿). The hanzi before pos
/// keep what the scan gave them.
inline std::size_t ReadPhraseWindow(std::string_view text, std::size_t pos,
                                    PhraseAtPos match,
                                    std::vector<std::uint16_t>& reading,
                                    bool lattice = kWordLattice) {
  if (!lattice) {
    reading.assign(match.syllables, match.syllables + match.size / 2);
    return pos + match.size;
  }
  thread_local std::vector<LatticeStep> steps;
  thread_local std::vector<LatticeWord> words;
  const std::size_t until = CollectLatticeWindow(text, pos, match.size, words);
  // With one word or none the scan takes it, as the lattice would: a word
  // costs less than its hanzi alone.
  if (words.size() < 2 && until == pos + match.size) {
    reading.assign(match.syllables, match.syllables + match.size / 2);
    return until;
  }
  const std::string_view window = text.substr(0, until);
  ScanWindow(window, pos, until, match, reading);
  if (words.size() < 2)
    return until;
  const int asScanned = LatticePass(window, pos, words, reading.data(), steps);
  if (asScanned == std::numeric_limits<int>::max() ||
      LatticePass(window, pos, words, nullptr, steps) + kLatticeMargin >=
          asScanned)
    return until;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto& frequent = FrequentSyllables();
  for (std::size_t at = steps.size() - 1; at > 0; at -= steps[at].chars) {
    const LatticeStep& step = steps[at];
    for (unsigned c = 0; c < step.chars; ++c) {
      const std::size_t i = at - step.chars + c, p = pos + 2 * i;
      reading[i] = step.syllables ? step.syllables[c]
                                  : frequent[CellIndex(bytes[p], bytes[p + 1])];
    }
  }
  return until;
}

// ForEachReading below for text[pos, end) without a user's phrase: the
// built-in phrases, and the surname when pos starts a name. A phrase must
// end by end, where a user's phrase starts. Returns false when emit
// stopped it.
template <typename Emit>
bool EmitBuiltInReadings(std::string_view text, std::size_t pos,
                         std::size_t end, bool name, Emit& emit,
                         bool lattice = kWordLattice) {
  text = text.substr(0, end);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (name && pos < end && GbkCharLength(text, pos) == 2 &&
      HasCell(bytes[pos], bytes[pos + 1])) {
    const SurnameReading surname = ReadSurname(text.substr(pos));
    for (std::size_t c = 0; c < surname.size / 2; ++c)
      if (!emit(pos + 2 * c, 2, surname.syllables[c]))
        return false;
    pos += surname.size;
  }
  std::size_t from = pos; // where the phrase before ended
  const PhraseIndex& phrases = BuiltInPhraseIndex();
  const auto& frequent = FrequentSyllables();
  while (pos < end) {
    if (GbkCharLength(text, pos) == 1) {
      if (!emit(pos, 1, 0))
        return false;
      pos += 1;
      continue;
    }
    const unsigned lead = bytes[pos], trail = bytes[pos + 1];
    if (!HasCell(lead, trail)) [[unlikely]] {
      if (!emit(pos, 2, 0))
        return false;
      pos += 2;
      continue;
    }
    if (const ReadingPhrase* phrase = LongestEntry(phrases, text, pos)) {
      if (const PhraseAtPos match = PhraseOrGuardAt(text, from, pos, phrase);
          match.size != 0) {
        thread_local std::vector<std::uint16_t> reading;
        const std::size_t until =
            ReadPhraseWindow(text, pos, match, reading, lattice);
        for (std::size_t c = 0; c < reading.size(); ++c)
          if (!emit(pos + 2 * c, 2, reading[c]))
            return false;
        pos = from = until;
        continue;
      }
    }
    if (!emit(pos, 2, frequent[CellIndex(lead, trail)]))
      return false;
    pos += 2;
  }
  return true;
}

} // namespace walk

/// Calls emit(pos, length, syllable) for each character of text in order,
/// with the syllable number of a hanzi's reading in context, or 0 for a
/// character that the legacy code codes (anything but a hanzi with a
/// reading); stops early when emit returns false. Characters are split as
/// the legacy code splits them.
///
/// The user's phrases are found first, over the whole text: at each
/// character, left to right, the longest one that starts there, the scan
/// going on after it. What lies between them is coded by the built-in
/// phrases and the surname, none of which may reach into a user's phrase,
/// so a built-in phrase that would loses to shorter ones or to single
/// hanzi. A name's surname is looked for only when no user's phrase starts
/// the text.
template <typename Emit>
void ForEachReading(std::string_view text, ReadingMode mode,
                    const UserPhrases* user, Emit emit) {
  const bool name = mode == ReadingMode::kNames;
  if (user == nullptr || user->phrases.empty()) {
    walk::EmitBuiltInReadings(text, 0, text.size(), name, emit);
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t uncoded = 0; // where the text no user's phrase took starts
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    const ReadingPhrase* match =
        length == 2 && HasCell(bytes[pos], bytes[pos + 1])
            ? LongestMatch<ReadingPhrase>(user->phrases, text.substr(pos))
            : nullptr;
    if (match == nullptr) {
      pos += length;
      continue;
    }
    if (!walk::EmitBuiltInReadings(text, uncoded, pos, name && uncoded == 0,
                                   emit) ||
        !walk::EmitPhrase(pos, *match, emit))
      return;
    pos += match->gbk().size();
    uncoded = pos;
  }
  walk::EmitBuiltInReadings(text, uncoded, text.size(), name && uncoded == 0,
                            emit);
}

} // namespace qorvane
