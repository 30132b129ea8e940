#include "Utf16.h"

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
    char32_t c = utf16[i];
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
      continue;
    }
    if (IsLead(utf16[i]) && i + 1 < utf16.size() && IsTrail(utf16[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (IsLead(utf16[i]) || IsTrail(utf16[i])) {
      if (firstLone == std::u16string_view::npos)
        firstLone = i;
      utf8 += lone;
      continue;
    }
    if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | c >> 18);
      utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return firstLone;
}

void AppendUtf16OfUtf8(std::string_view utf8, std::u16string& utf16) {
  utf16.reserve(utf16.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
}

} // namespace qorvane
