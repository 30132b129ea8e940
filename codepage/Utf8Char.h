#pragma once

// One UTF-8 character at a time: the code page's scalar loops and the
// command line's UTF-16 boundary read and write UTF-8 with these.

#include <cstddef>
#include <string>
#include <string_view>

namespace qorvane {

/// Decodes the UTF-8 sequence at utf8[pos]; returns its length, or 0 when it
/// is not valid (an overlong form, a surrogate, a value past U+10FFFF, a
/// sequence cut short).
inline std::size_t DecodeUtf8(std::string_view utf8, std::size_t pos,
                              char32_t& ch) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(utf8[pos + i]);
  };
  const unsigned b0 = byte(0);
  std::size_t length;
  char32_t min;
  if (b0 < 0x80) {
    ch = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, min = 0x80, ch = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, min = 0x800, ch = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, min = 0x10000, ch = b0 & 0x07;
  } else {
    return 0;
  }
  if (pos + length > utf8.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80)
      return 0;
    ch = ch << 6 | (byte(i) & 0x3F);
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
    return 0;
  return length;
}

/// Appends ch in UTF-8; a surrogate too, as the three bytes that
/// DecodeUtf8 refuses.
inline void AppendUtf8(char32_t ch, std::string& out) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

} // namespace qorvane
