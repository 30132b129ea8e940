/*
 * Builds per-cell lookup tables for the grid of two-byte codes on first use, and appends one
 * character's code from them. Each accessor owns a function-local static filled by its Build
 * function. CellCodes reads FrequentSyllables, UpperInitials and LegacyPieces, so the accessors
 * can be called in any order and each builds what it needs first. PutSyllable and
 * PutLegacyInitials append one character's code, using the precomputed tables inside the grid and
 * ConvertToInitials outside it.
 */
#include "readings/CellReadings.h"

#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <algorithm>

namespace qorvane {
namespace {

constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::array<std::uint16_t, kCells> BuildFrequentSyllables() {
  std::array<std::uint16_t, kCells> syllables = CellTable;
  // Starts from CellTable, and each entry of FrequentReadings replaces its cell's syllable; if a
  // code is listed twice, its last syllable wins.
  for (CodeReading r : FrequentReadings())
    syllables[CellIndex(r.code >> 8, r.code & 0xFF)] = r.syllable;
  return syllables;
}

std::array<LegacyPiece, kCells> BuildLegacyPieces() {
  std::array<LegacyPiece, kCells> pieces{};
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      const std::string code = ConvertToInitials({pair, 2});
      LegacyPiece& piece = pieces[CellIndex(lead, trail)];
      piece.length = static_cast<std::uint8_t>(code.size());
      std::copy(code.begin(), code.end(), piece.text);
    }
  return pieces;
}

std::array<std::uint16_t, kCells> BuildPolyphoneIndex() {
  std::array<std::uint16_t, kCells> index;
  // Cells left at kNoPolyphone have no entry in Polyphones(); if two entries share a code, the
  // later index wins.
  index.fill(kNoPolyphone);
  const std::span<const CharReadings> polyphones = Polyphones();
  for (std::size_t i = 0; i < polyphones.size(); ++i)
    index[CellIndex(polyphones[i].code >> 8, polyphones[i].code & 0xFF)] =
        static_cast<std::uint16_t>(i);
  return index;
}

SyllableInitials BuildUpperInitials() {
  SyllableInitials initials{};
  // Index 0 and syllables with empty text keep the zero from initials{}, so a cell without a
  // reading maps to initial 0.
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n)
    if (!ReadingSyllableText(n).empty())
      initials[n] = ToUpper(ReadingSyllableText(n)[0]);
  return initials;
}

std::array<CellCode, kCells> BuildCellCodes() {
  std::array<CellCode, kCells> codes{};
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    // A pair without a reading whose legacy code is one byte keeps it
    // here too, as full-width forms do.
    const LegacyPiece& legacy = LegacyPieces()[cell];
    codes[cell] =
        static_cast<CellCode>(UpperInitials()[FrequentSyllables()[cell]]);
    // A cell whose frequent syllable is 0 gets code 0. If ConvertToInitials gave that cell a
    // single byte no greater than kInitialBits, that byte becomes its code instead.
    if (codes[cell] == 0 && legacy.length == 1 &&
        static_cast<unsigned char>(legacy.text[0]) <= kInitialBits)
      codes[cell] = static_cast<CellCode>(legacy.text[0]);
  }
  return codes;
}

UpperSyllables BuildUpperSyllables() {
  UpperSyllables upper{};
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n) {
    const std::string_view text = ReadingSyllableText(n);
    upper[n].length = static_cast<std::uint8_t>(
        std::min(text.size(), sizeof upper[n].text));
    for (std::size_t i = 0; i < upper[n].length; ++i)
      upper[n].text[i] = ToUpper(text[i]);
  }
  return upper;
}

} // namespace

const std::array<std::uint16_t, kCells>& FrequentSyllables() {
  // Built on the first call only; C++ makes this initialisation thread-safe, and later calls
  // return the same table.
  static const auto table = BuildFrequentSyllables();
  return table;
}
const std::array<LegacyPiece, kCells>& LegacyPieces() {
  static const auto table = BuildLegacyPieces();
  return table;
}
const std::array<std::uint16_t, kCells>& PolyphoneIndex() {
  static const auto table = BuildPolyphoneIndex();
  return table;
}
const SyllableInitials& UpperInitials() {
  static const auto table = BuildUpperInitials();
  return table;
}
const std::array<CellCode, kCells>& CellCodes() {
  static const auto table = BuildCellCodes();
  return table;
}
const UpperSyllables& UpperSyllableTexts() {
  static const UpperSyllables table = BuildUpperSyllables();
  return table;
}

void PutSyllable(unsigned syllable, std::int32_t options, std::string& code) {
  if (options & pcFullSyllable)
    code.append(UpperSyllableTexts()[syllable].text,
                UpperSyllableTexts()[syllable].length);
  else
    code += UpperInitials()[syllable];
}

char* PutLegacyInitials(std::string_view text, std::size_t pos,
                        std::size_t length, char* out) {
  // One-byte characters pass through unchanged. Two-byte pairs inside the grid copy the piece
  // built once, and pairs outside it are converted on each call. The return value points just past
  // the written bytes, and callers use it as the end of the written range.
  if (length == 1) {
    *out++ = text[pos];
    return out;
  }
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (HasCell(lead, trail)) {
    const LegacyPiece& piece = LegacyPieces()[CellIndex(lead, trail)];
    return std::copy(piece.text, piece.text + piece.length, out);
  }
  const std::string code = ConvertToInitials(text.substr(pos, 2));
  return std::copy(code.begin(), code.end(), out);
}

} // namespace qorvane
