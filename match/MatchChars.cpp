#include "match/MatchChars.h"

#include "pinyin/CellTable.h"
#include "readings/PhraseTables.h"
#include "readings/ReadingSyllables.h"
#include "readings/ReadingTables.h"

#include <qorvane/Convert.h>

#include <algorithm>
#include <array>
#include <vector>

namespace qorvane {
namespace {

constexpr std::size_t kCells = std::size_t(kCellRows) * kCellColumns;

// The readings of one hanzi as they are gathered.
struct Gathered {
  std::array<std::uint16_t, 16> syllables{};
  std::uint8_t count = 0;

  void Add(unsigned n) {
    if (n == 0 || n > kReadingSyllableCount || ReadingSyllableText(n).empty())
      return;
    std::uint16_t* const end = syllables.data() + count;
    if (count < syllables.size() && std::find(syllables.data(), end, n) == end)
      syllables[count++] = static_cast<std::uint16_t>(n);
  }
};

void AddPhrases(std::span<const ReadingPhrase> phrases,
                std::vector<Gathered>& cells) {
  for (const ReadingPhrase& phrase : phrases) {
    const std::string_view gbk = phrase.gbk();
    for (std::size_t i = 0; i + 1 < gbk.size() && i / 2 < kMaxPhraseChars;
         i += 2) {
      const auto lead = static_cast<unsigned char>(gbk[i]);
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      if (HasCell(lead, trail))
        cells[CellIndex(lead, trail)].Add(phrase.syllables[i / 2]);
    }
  }
}

// Rows 0xA1 to 0xA9 hold GB 2312's and GBK/5's symbols (the full-width
// letters and digits of row 0xA3 among them); their trails below 0xA1 in
// rows 0xA1 to 0xA7 are user-defined codes, which break a run.
MatchChar SymbolRowChar(unsigned lead, unsigned trail) {
  const auto kind = [](MatchRole role) {
    return static_cast<std::uint64_t>(role);
  };
  if (trail == 0x7F || (lead <= 0xA7 && trail < 0xA1))
    return {0, 0, kind(MatchRole::kBreaks)};
  if (lead == 0xA3 && trail >= 0xA1) {
    const int symbol = QuerySymbol(static_cast<unsigned char>(trail - 0x80));
    if (symbol >= 0)
      return {std::uint64_t{1} << symbol, 0, kind(MatchRole::kTakes)};
  }
  return {0, 0, kind(MatchRole::kTakesNothing)};
}

// Built on first use, not as the library loads: a program that never
// searches does not pay for it. It gathers the readings from tables of
// three files that are no constant expressions to this one.
MatchTable BuildMatchTable() {
  std::vector<Gathered> gathered(kCells);
  for (std::size_t cell = 0; cell < kCells; ++cell)
    gathered[cell].Add(CellTable[cell]);
  for (const CodeReading r : FrequentReadings())
    gathered[CellIndex(r.code >> 8, r.code & 0xFF)].Add(r.syllable);
  for (const CharReadings& r : Polyphones())
    for (const std::uint16_t n : r.syllables)
      gathered[CellIndex(r.code >> 8, r.code & 0xFF)].Add(n);
  AddPhrases(BuiltInPhrases(), gathered);
  AddPhrases(Surnames(), gathered);

  MatchTable table;
  table.cells.resize(kCells);
  table.syllables.push_back(0); // the empty list
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const std::size_t cell = CellIndex(lead, trail);
      if (lead >= 0xA1 && lead <= 0xA9) {
        table.cells[cell] = SymbolRowChar(lead, trail);
        continue;
      }
      std::uint64_t letters = 0;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string legacy = ConvertToInitials({pair, 2});
      if (legacy.size() == 1 && QuerySymbol(legacy[0]) >= 10)
        letters |= std::uint64_t{1} << QuerySymbol(legacy[0]);
      const Gathered& g = gathered[cell];
      for (std::uint8_t i = 0; i < g.count; ++i)
        letters |= std::uint64_t{1}
                   << QuerySymbol(ReadingSyllableText(g.syllables[i])[0]);
      std::uint64_t first = 0;
      if (g.count > 0) {
        first = table.syllables.size();
        table.syllables.insert(table.syllables.end(), g.syllables.begin(),
                               g.syllables.begin() + g.count);
        table.syllables.push_back(0);
      }
      const MatchRole role =
          letters == 0 ? MatchRole::kBreaks : MatchRole::kTakes;
      table.cells[cell] = {letters, first, static_cast<std::uint64_t>(role)};
    }
  return table;
}

} // namespace

const MatchTable& BuiltInMatchTable() {
  static const MatchTable table = BuildMatchTable();
  return table;
}

SyllableSpellings SpellingsOf(unsigned syllable) {
  const std::string_view text = ReadingSyllableText(syllable);
  if (text == "lue")
    return {text, "lve"};
  if (text == "nue")
    return {text, "nve"};
  return {text, {}};
}

} // namespace qorvane
