#pragma once

// The tables of the reading modes that are derived from the committed ones
// and built on first use, not as the library loads, so that a program that
// never asks for a reading mode does not build them: each cell's reading
// out of context, its legacy code, its initial, its every reading, and the
// upper-case spelling of each syllable.

#include "pinyin/CellTable.h"
#include "readings/ReadingSyllables.h"
#include "readings/ReadingTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvane {

inline constexpr std::size_t kCells = std::size_t(kCellRows) * kCellColumns;

/// Each hanzi's reading out of context: the cell table's, or the most
/// frequent one where that differs.
const std::array<std::uint16_t, kCells>& FrequentSyllables();

/// The legacy initials code of a pair: none, one or two bytes (⑩ gives 10).
struct LegacyPiece {
  char text[2];
  std::uint8_t length;
};
const std::array<LegacyPiece, kCells>& LegacyPieces();

/// A cell's place in Polyphones(), or kNoPolyphone.
inline constexpr std::uint16_t kNoPolyphone = 0xFFFF;
const std::array<std::uint16_t, kCells>& PolyphoneIndex();

/// The upper-case initial of every syllable of the reading modes, the 16
/// after the legacy table's too; 0 for none.
using SyllableInitials = std::array<char, kReadingSyllableCount + 1>;
const SyllableInitials& UpperInitials();

/// The code of a cell out of a phrase in one byte: the initial of its
/// reading out of context, or the legacy code's one byte for a pair without
/// a reading (0: the legacy code gives none or two).
using CellCode = std::uint8_t;
inline constexpr CellCode kInitialBits = 0x7F;
const std::array<CellCode, kCells>& CellCodes();

/// Each syllable in upper case, to be appended whole.
struct UpperSyllable {
  char text[7];
  std::uint8_t length;
};
using UpperSyllables = std::array<UpperSyllable, kReadingSyllableCount + 1>;
const UpperSyllables& UpperSyllableTexts();

/// Appends a syllable's initial, or with pcFullSyllable in options its
/// whole spelling.
void PutSyllable(unsigned syllable, std::int32_t options, std::string& code);

/// Writes the legacy initials code of the character at text[pos], length
/// bytes, to out; returns the end of what it wrote (at most two bytes).
char* PutLegacyInitials(std::string_view text, std::size_t pos,
                        std::size_t length, char* out);

} // namespace qorvane
