/*
 * Converts between UTF-16 and UTF-8 for the request's UTF-16 entries. AppendUtf8OfUtf16 joins
 * surrogate pairs into code points and writes one substitute byte for each lone surrogate.
 * AppendUtf16OfUtf8 splits code points above 0xFFFF back into pairs.
 */
#include "request/Utf16.h"

#include "codepage/Utf8Char.h"

namespace qorvane {
namespace {

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::size_t AppendUtf8OfUtf16(std::u16string_view utf16, std::string& utf8,
                              char lone) {
  std::size_t firstLone = std::u16string_view::npos;
  // Most texts of these hosts are short; the room is reserved once.
  utf8.reserve(utf8.size() + utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    // A lead followed by a trail is one code point: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (IsLead(c) && i + 1 < utf16.size() && IsTrail(utf16[i + 1])) {
      AppendUtf8(0x10000 + ((c - 0xD800u) << 10) + (utf16[i + 1] - 0xDC00u),
                 utf8);
      ++i;
    } else if (IsLead(c) || IsTrail(c)) {
      if (firstLone == std::u16string_view::npos)
        firstLone = i;
      utf8 += lone;
    } else {
      AppendUtf8(c, utf8);
    }
  }
  return firstLone;
}

void AppendUtf16OfUtf8(std::string_view utf8, std::u16string& utf16) {
  utf16.reserve(utf16.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t length = DecodeUtf8(utf8, i, c);
    // An invalid sequence becomes U+FFFD, and the one-byte step keeps the loop moving.
    if (length == 0) { // not from the request, which writes valid UTF-8
      c = 0xFFFD;
      ++i;
    } else {
      i += length;
    }
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
}

} // namespace qorvane
