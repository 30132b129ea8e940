#pragma once

// The characters of a text as the search sees them, one MatchChar at a
// time: Next(c) gives the next, or false at the end.

#include "match/MatchChars.h"

#include "codepage/Cp936Characters.h"
#include "codepage/Utf8Char.h"
#include "pinyin/GbkChar.h"

#include <cstddef>
#include <string_view>

namespace qorvane {

// The characters of GBK text, split as the legacy code splits it.
struct GbkChars {
  std::string_view text;
  const MatchTable& table;
  std::size_t pos = 0;

  bool Next(MatchChar& c) {
    if (pos >= text.size())
      return false;
    const std::size_t length = GbkCharLength(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 1) {
      c = ByteMatchChar(lead);
    } else {
      const auto trail = static_cast<unsigned char>(text[pos + 1]);
      c = HasCell(lead, trail)
              ? table.Pair(lead, trail)
              : MatchChar{0, 0, static_cast<std::uint64_t>(MatchRole::kBreaks)};
    }
    pos += length;
    return true;
  }
};

// The characters of UTF-8 text, each looked up by its GBK code; an invalid
// byte is a character of its own.
struct Utf8Chars {
  std::string_view text;
  const MatchTable& table;
  const std::uint16_t* gbkOfBmp = GbkCodesOfBmp();
  std::size_t pos = 0;

  bool Next(MatchChar& c) {
    if (pos >= text.size())
      return false;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      c = ByteMatchChar(byte);
      ++pos;
      return true;
    }
    char32_t ch = 0;
    const std::size_t length = DecodeUtf8(text, pos, ch);
    c = {0, 0, static_cast<std::uint64_t>(MatchRole::kBreaks)};
    pos += length == 0 ? 1 : length;
    if (length == 0 || ch > 0xFFFF)
      return true;
    const std::uint16_t code = gbkOfBmp[ch];
    if (code >= 0x100 && HasCell(code >> 8, code & 0xFF))
      c = table.Pair(code >> 8, code & 0xFF);
    return true;
  }
};

} // namespace qorvane
