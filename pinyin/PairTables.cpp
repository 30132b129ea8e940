/*
 * Fills, at compile time, the tables the header declares: per-pair initials entries derived by
 * PairEntry from the cell table, row 0xA3 under pcKeepAll, the coder's lead-byte row pointers and
 * flat row copies, and the whole-syllable pieces. Builders that copy entries read the local
 * constexpr copies, since an extern constinit object of class type cannot be read in a constant
 * expression. BuildCoderRows only takes the addresses of the exported tables.
 */
#include "pinyin/PairTables.h"
#include "pinyin/CellTableData.h"
#include "pinyin/SyllableTable.h"

namespace qorvane {
namespace {

// Options 0, so pcKeepAll is off here; the coder builders swap in its row 0xA3 later.
constexpr PairRows BuildPairInitials() {
  PairRows rows{};
  // Unsigned counters let the loop include trail 0xFF; an unsigned char counter would wrap and
  // never stop.
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
      rows.rows[lead - kFirstLead][trail - kFirstTrail] =
          PairEntry(detail::kCellTable, lead, trail, 0);
  return rows;
}

constexpr PairRow BuildFullWidthKept() {
  PairRow row{};
  for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
    row[trail - kFirstTrail] =
        PairEntry(detail::kCellTable, 0xA3, trail, pcKeepAll);
  return row;
}

// Built once, as constants the flat rows below can be made of.
constexpr PairRows kPairInitialsRows = BuildPairInitials();
constexpr PairRow kFullWidthKeptRow = BuildFullWidthKept();

} // namespace

constinit const PairRows kPairInitials = kPairInitialsRows;
constinit const PairRow kFullWidthKept = kFullWidthKeptRow;

namespace {

// Bytes that are no lead get row 0, a valid pointer, rather than null.
constexpr std::array<const char*, 256> BuildCoderRows(bool keepAll) {
  std::array<const char*, 256> rows{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool isLead = byte >= unsigned(kFirstLead) && byte <= unsigned(kLastLead);
    rows[byte] = keepAll && byte == 0xA3 ? kFullWidthKept.data()
                 : isLead ? kPairInitials.rows[byte - kFirstLead].data()
                          : kPairInitials.rows[0].data();
  }
  return rows;
}

} // namespace

constinit const std::array<const char*, 256> kCoderRows[2] = {
    BuildCoderRows(false), BuildCoderRows(true)};

namespace {

// Example: lead 0xA3 with trail 0xA1 sits at 0x22 * 192 + 0x61 = 6625. The after bytes stay zero
// from flat{}.
constexpr FlatPairRows BuildCoderFlatRows(bool keepAll) {
  FlatPairRows flat{};
  for (unsigned lead = kFirstLead; lead <= unsigned(kLastLead); ++lead)
    flat.rows[lead - kFirstLead] = keepAll && lead == 0xA3
                                       ? kFullWidthKeptRow
                                       : kPairInitialsRows.rows[lead - kFirstLead];
  return flat;
}

} // namespace

constinit const FlatPairRows kCoderFlatRows[2] = {BuildCoderFlatRows(false),
                                                  BuildCoderFlatRows(true)};

namespace {

// Piece 0 stays all zero, an empty piece for a pair with no syllable. Each ASCII byte, NUL
// included, is its own one-byte piece. The unknown piece is "?" only when markUnknown. The rule
// piece has length 0.
constexpr Pieces BuildPieces(bool markUnknown) {
  Pieces pieces{};
  for (unsigned n = 1; n <= unsigned(kSyllableCount); ++n) {
    const std::string_view text = SyllableText(n);
    detail::PutUpper(text, pieces[n].text);
    pieces[n].length = static_cast<std::uint8_t>(text.size());
  }
  for (unsigned byte = 0; byte < 0x80; ++byte) {
    pieces[kPieceOfByte + byte].text[0] = static_cast<char>(byte);
    pieces[kPieceOfByte + byte].length = 1;
  }
  if (markUnknown) {
    pieces[kPieceOfUnknown].text[0] = '?';
    pieces[kPieceOfUnknown].length = 1;
  }
  pieces[kPieceOfRule].byRule = 1;
  return pieces;
}

// A pair without a reading: its entry in the initials rows, which holds its
// code whole or not.
constexpr std::uint16_t PieceOfEntry(char entry) {
  // Marks map this way: kPairNothing to the empty piece 0, kPairUnknown to kPieceOfUnknown, and
  // any other mark to the rule piece. For example, entry 'A' (0x41) gives kPieceOfByte + 0x41.
  return static_cast<unsigned char>(entry) < 0x80
             ? kPieceOfByte + static_cast<unsigned char>(entry)
         : entry == kPairNothing ? 0
         : entry == kPairUnknown ? kPieceOfUnknown
                                 : kPieceOfRule;
}

constexpr PairPieces BuildPairPieces() {
  PairPieces pieces{};
  // The <= bound includes row kCellRows, the pcKeepAll copy of lead 0xA3.
  for (unsigned row = 0; row <= unsigned(kCellRows); ++row)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
      const bool keptRow = row == unsigned(kCellRows);
      const unsigned lead = keptRow ? 0xA3 : row + kFirstLead;
      const unsigned column = trail - kFirstTrail;
      // A nonzero syllable from the cell table wins over the initials entry.
      const unsigned syllable =
          HasCell(lead, trail) ? detail::kCellTable[CellIndex(lead, trail)] : 0;
      pieces.rows[row][column] =
          syllable != 0
              ? static_cast<std::uint16_t>(syllable)
              : PieceOfEntry(keptRow ? kFullWidthKeptRow[column]
                                     : kPairInitialsRows.rows[row][column]);
    }
  return pieces;
}

} // namespace

constinit const Pieces kPieces[2] = {BuildPieces(false), BuildPieces(true)};
constinit const PairPieces kPairPieces = BuildPairPieces();

} // namespace qorvane
