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

// Writes the code of the text to out, which has room for text.size() bytes.
char* PutConvertedText(std::string_view text, char* out) {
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
    if (letter != kBlank)
      *out++ = letter;
    else
      out = PutPairCode(lead, trail, pcKeepAll, out);
  }
  return out;
}

} // namespace

std::string ConvertToInitials(std::string_view text) {
  // A two-byte character gives at most two bytes here (⑩, Θ), so the result
  // is never longer than the text. Short texts, such as names, are coded on
  // the stack, so that the only allocation is the result's, if any.
  constexpr std::size_t kShort = 256;
  if (text.size() <= kShort) {
    char buffer[kShort];
    return std::string(buffer, PutConvertedText(text, buffer));
  }
  std::string result(text.size(), '\0');
  result.resize(PutConvertedText(text, result.data()) - result.data());
  return result;
}

} // namespace qorvane
