// LGPL-3, as the tables it holds: see PhraseTables.h.
#include "readings/PhraseTables.h"

#include "pinyin/CellTable.h"
#include "readings/ReadingSyllables.h"

namespace qorvane {
namespace {

// Each entry stores its GBK bytes and syllables inline, so this constexpr array needs no
// relocation when the shared library loads.
constexpr ReadingPhrase kPhrases[] = {
#include "readings/PhraseTable.inc"
};

constexpr ReadingPhrase kGuards[] = {
#include "readings/GuardTable.inc"
};

constexpr CodeReading kFrequentReadings[] = {
#include "readings/PhraseCharTable.inc"
};

// A throw stops the build: the matcher relies on byte order, on whole
// two-byte characters and on a syllable for each of them.
consteval bool CheckPhrases(std::span<const ReadingPhrase> phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    const ReadingPhrase& p = phrases[i];
    // Every phrase is two to kMaxPhraseChars characters of two bytes each, strictly after the one
    // before in byte order, so a duplicate fails too.
    if (p.gbk().size() < 4 || p.gbk().size() % 2 ||
        p.gbk().size() > 2 * kMaxPhraseChars)
      throw "bad length";
    if (i > 0 && !(phrases[i - 1].gbk() < p.gbk()))
      throw "out of order";
    // Syllables are nonzero exactly for the phrase's characters: a six-byte phrase needs syllables
    // 0 to 2 set and 3 to 7 zero, each at most kReadingSyllableCount.
    for (std::size_t c = 0; c < kMaxPhraseChars; ++c) {
      const bool inside = c < p.gbk().size() / 2;
      if (inside != (p.syllables[c] != 0) ||
          p.syllables[c] > kReadingSyllableCount)
        throw "bad syllables";
      if (inside && !HasCell(static_cast<unsigned char>(p.gbk()[2 * c]),
                             static_cast<unsigned char>(p.gbk()[2 * c + 1])))
        throw "not a GBK pair";
    }
  }
  return true;
}
static_assert(CheckPhrases(kPhrases), "PhraseTable.inc");
static_assert(CheckPhrases(kGuards), "GuardTable.inc");

consteval bool CheckFrequentReadings() {
  // code holds the lead byte in its high eight bits and the trail in the low ones; the syllable
  // must lie in 1 to kReadingSyllableCount.
  for (const CodeReading& r : kFrequentReadings)
    if (!HasCell(r.code >> 8, r.code & 0xFF) || r.syllable == 0 ||
        r.syllable > kReadingSyllableCount)
      throw "PhraseCharTable.inc: bad line";
  return true;
}
static_assert(CheckFrequentReadings());

} // namespace

std::span<const ReadingPhrase> BuiltInPhrases() { return kPhrases; }

std::span<const ReadingPhrase> BuiltInGuards() { return kGuards; }

std::span<const CodeReading> FrequentReadings() { return kFrequentReadings; }

} // namespace qorvane
