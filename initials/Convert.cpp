#include "Convert.h"

#include "CellTable.h"
#include "GbkChar.h"
#include "InitialRanges.h"
#include "PinyinCode.h"

#include <array>
#include <cstdint>

namespace qorvane {
namespace {

char PairCodeByte(unsigned lead, unsigned trail) {
  const char letter =
      GetCodeInitial(static_cast<std::uint16_t>(lead << 8 | trail));
  if (letter != kBlank)
    return letter;
  char piece[kMaxPairCodeLength];
  return PutPairCode(lead, trail, pcKeepAll, piece) - piece == 1 ? piece[0] : 0;
}

// The code of every pair that has a cell, where it is a single byte other
// than 0; 0 sends the pair to the general path. So a hanzi costs one lookup.
std::array<char, kCellRows * kCellColumns> BuildPairBytes() {
  std::array<char, kCellRows * kCellColumns> bytes{};
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail)
      bytes[CellIndex(lead, trail)] = PairCodeByte(lead, trail);
  return bytes;
}

const std::array<char, kCellRows* kCellColumns> kPairBytes = BuildPairBytes();

} // namespace

std::string ConvertToInitials(std::string_view text) {
  // A two-byte character gives at most two bytes here (⑩, Θ), so the result
  // is never longer than the text.
  std::string result(text.size() + kMaxPairCodeLength, '\0');
  char* const begin = result.data();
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
    if (byte != 0) [[likely]] {
      *out++ = byte;
      continue;
    }
    // A run's letter for a pair GBK leaves unused; otherwise the character's
    // own code: none, two bytes, or a NUL from row 0xA3.
    const char letter =
        GetCodeInitial(static_cast<std::uint16_t>(lead << 8 | trail));
    out = letter != kBlank ? (*out = letter, out + 1)
                           : PutPairCode(lead, trail, pcKeepAll, out);
  }
  result.resize(out - begin);
  return result;
}

} // namespace qorvane
