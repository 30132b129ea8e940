/*
 * Turns GBK text into exactly one byte per character. A two-byte character gives its level-1 run
 * letter or a blank. An ASCII byte stays as it is, and any other lone byte becomes a blank, so
 * nothing after it is swallowed.
 */
#include <qorvane/TextInitials.h>

#include "pinyin/GbkChar.h"
#include <qorvane/InitialRanges.h>

namespace qorvane {

std::string GetTextInitials(std::string_view text) {
  std::string initials;
  initials.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (GbkCharLength(text, pos) == 2) {
      initials += GetCharInitial(text.substr(pos, 2));
      pos += 2;
    } else {
      initials += c < 0x80 ? static_cast<char>(c) : kBlank;
      pos += 1;
    }
  }
  return initials;
}

} // namespace qorvane
