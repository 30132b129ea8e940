#include <qorvane/Convert.h>

#include "CellTable.h"
#include "GbkChar.h"
#include <qorvane/InitialRanges.h>
#include "PairCode.h"
#include <qorvane/PinyinCode.h>

#include <array>
#include <cstdint>

namespace qorvane {
namespace {

// The code of a two-byte character: its run's letter, or else its own
// piece with pcKeepAll (none, one or two bytes).
char* PutPairInitials(unsigned lead, unsigned trail, char* out) {
  const char letter =
      GetCodeInitial(static_cast<std::uint16_t>(lead << 8 | trail));
  if (letter == kBlank)
    return PutPairCode(lead, trail, pcKeepAll, out);
  *out = letter;
  return out + 1;
}

// The code of every pair that has a cell, where it is a single byte other
// than 0; 0 sends the pair to PutPairInitials. So a hanzi costs one lookup.
std::array<char, kCellRows * kCellColumns> BuildPairBytes() {
  std::array<char, kCellRows * kCellColumns> bytes{};
  char piece[kMaxPairCodeLength];
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail)
      if (PutPairInitials(lead, trail, piece) - piece == 1)
        bytes[CellIndex(lead, trail)] = piece[0];
  return bytes;
}

const std::array<char, kCellRows* kCellColumns> kPairBytes = BuildPairBytes();

} // namespace

void AppendInitials(std::string_view text, std::string& code) {
  // A two-byte character gives at most two bytes here (⑩, Θ), so the code
  // is never longer than the text. It is written in place: a name's fits
  // the string's own small buffer and needs no allocation.
  const std::size_t start = code.size();
  code.resize(start + text.size());
  char* const begin = code.data() + start;
  char* out = begin;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (GbkCharLength(text, pos) == 1) {
      *out++ = static_cast<char>(lead); // as typed, spaces and case kept
      pos += 1;
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    pos += 2;
    const char byte =
        HasCell(lead, trail) ? kPairBytes[CellIndex(lead, trail)] : 0;
    if (byte != 0) [[likely]]
      *out++ = byte;
    else
      out = PutPairInitials(lead, trail, out);
  }
  code.resize(start + (out - begin));
}

std::string ConvertToInitials(std::string_view text) {
  std::string code;
  AppendInitials(text, code);
  return code;
}

} // namespace qorvane
