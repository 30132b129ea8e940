/*
 * Finds the initial letter of a GBK code by one lookup in the level-1 span table; a string's first
 * two bytes form the code.
 */
#include <qorvane/InitialRanges.h>

#include "initials/LevelOneRuns.h"

namespace qorvane {

constexpr std::array<InitialRange, 23> InitialRanges = detail::kLevelOneRuns;

char GetCodeInitial(std::uint16_t code) { return detail::SpanLetter(code); }

char GetCharInitial(std::string_view ch) {
  if (ch.empty())
    return kBlank;
  // A lone byte becomes the high byte of the code: "\xC1" gives 0xC100, which lies inside the L
  // run.
  unsigned code = static_cast<unsigned char>(ch[0]) << 8;
  if (ch.size() > 1)
    code |= static_cast<unsigned char>(ch[1]);
  return GetCodeInitial(static_cast<std::uint16_t>(code));
}

} // namespace qorvane
