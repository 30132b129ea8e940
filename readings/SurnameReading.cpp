#include "readings/SurnameReading.h"

#include "readings/CellReadings.h"
#include "readings/PhraseMatch.h"

namespace qorvane {
namespace {

// Whether a surname of the list starts with the hanzi of a cell: most
// first hanzi of a name start none, and are answered without a search.
std::array<bool, kCells> BuildSurnameStarts() {
  std::array<bool, kCells> starts{};
  for (const ReadingPhrase& s : Surnames())
    starts[CellIndex(static_cast<unsigned char>(s.gbk()[0]),
                     static_cast<unsigned char>(s.gbk()[1]))] = true;
  return starts;
}

const std::array<bool, kCells>& SurnameStarts() {
  static const auto table = BuildSurnameStarts();
  return table;
}

} // namespace

SurnameReading ReadSurname(std::string_view text) {
  const std::size_t cell = CellIndex(static_cast<unsigned char>(text[0]),
                                     static_cast<unsigned char>(text[1]));
  if (SurnameStarts()[cell])
    if (const ReadingPhrase* match = LongestMatch(Surnames(), text))
      return {match->gbk().size(), match->syllables};
  return {2, {FrequentSyllables()[cell]}};
}

} // namespace qorvane
