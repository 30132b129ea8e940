/*
 * Holds the surname table and the every-reading polyphone table as compile-time arrays, checks
 * both in a consteval Check whose throw stops the build, and hands them out as spans over static
 * storage.
 */
#include "readings/ReadingTables.h"

#include "pinyin/CellTable.h"
#include "readings/ReadingSyllables.h"

namespace qorvane {
namespace {

constexpr ReadingPhrase kSurnames[] = {
#include "readings/SurnameTable.inc"
};

constexpr CharReadings kPolyphones[] = {
#include "readings/AllReadingsTable.inc"
};

// A throw stops the build, as in PhraseTables.cpp.
consteval bool Check() {
  for (std::size_t i = 0; i < std::size(kSurnames); ++i) {
    const ReadingPhrase& s = kSurnames[i];
    // A surname is one or two hanzi, 2 or 4 bytes, strictly after the one before, with a syllable
    // for each hanzi and zeros after.
    if ((s.gbk().size() != 2 && s.gbk().size() != 4) ||
        (i > 0 && !(kSurnames[i - 1].gbk() < s.gbk())))
      throw "SurnameTable.inc: bad line";
    for (std::size_t c = 0; c < kMaxPhraseChars; ++c)
      if ((c < s.gbk().size() / 2) != (s.syllables[c] != 0))
        throw "SurnameTable.inc: bad syllables";
  }
  for (std::size_t i = 0; i < std::size(kPolyphones); ++i) {
    const CharReadings& p = kPolyphones[i];
    // Codes strictly rise, and a polyphone needs a second reading; every slot, zeros included,
    // stays within kReadingSyllableCount.
    if (!HasCell(p.code >> 8, p.code & 0xFF) ||
        (i > 0 && kPolyphones[i - 1].code >= p.code) || p.syllables[1] == 0)
      throw "AllReadingsTable.inc: bad line";
    for (std::uint16_t n : p.syllables)
      if (n > kReadingSyllableCount)
        throw "AllReadingsTable.inc: bad syllable";
  }
  return true;
}
static_assert(Check());

} // namespace

std::span<const ReadingPhrase> Surnames() { return kSurnames; }

std::span<const CharReadings> Polyphones() { return kPolyphones; }

} // namespace qorvane
