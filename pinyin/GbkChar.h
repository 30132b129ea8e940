#pragma once

#include <cstddef>
#include <string_view>

namespace qorvane {

/// The length, 1 or 2, of the GBK character that starts at text[pos]. A lead
/// byte 0x81-0xFE followed by any byte 0x40 or above forms a two-byte
/// character with it; every other byte (ASCII, 0x80, 0xFF, a lead byte before
/// a byte below 0x40 or at the end) is a character of its own.
inline std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size())
    return 1;
  return static_cast<unsigned char>(text[pos + 1]) >= 0x40 ? 2 : 1;
}

} // namespace qorvane
