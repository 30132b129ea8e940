#include "Encoding.h"

#include <qorvane/CodePage936.h>

#include <algorithm>

namespace qorvane {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

unsigned Byte(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

bool IsLead(unsigned byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigit(unsigned byte) { return byte >= 0x30 && byte <= 0x39; }

// Whether a four-byte GB18030 sequence starts at pos.
bool IsFourByteAt(std::string_view text, std::size_t pos) {
  return pos + 4 <= text.size() && IsLead(Byte(text, pos)) &&
         IsDigit(Byte(text, pos + 1)) && IsLead(Byte(text, pos + 2)) &&
         IsDigit(Byte(text, pos + 3));
}

// Calls onFour(pos) for each four-byte sequence of GB18030 text, in order;
// stops and returns true when it returns true.
template <typename OnFour>
bool ForEachFourByte(std::string_view text, OnFour onFour) {
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned byte = Byte(text, pos);
    if (!IsLead(byte)) {
      ++pos;
    } else if (IsFourByteAt(text, pos)) {
      if (onFour(pos))
        return true;
      pos += 4;
    } else if (pos + 1 < text.size() && Byte(text, pos + 1) >= 0x40) {
      pos += 2; // a pair, or a lead byte and a trail byte that GBK lacks
    } else {
      ++pos;
    }
  }
  return false;
}

// Whether utf8 is valid UTF-8 but for a sequence that its end cuts short.
bool IsValidUtf8Start(std::string_view utf8) {
  const std::size_t bad = FindInvalidUtf8(utf8);
  if (bad == std::string_view::npos)
    return true;
  const std::size_t rest = utf8.size() - bad;
  const unsigned lead = Byte(utf8, bad);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (rest >= length)
    return false;
  for (std::size_t pos = bad + 1; pos < utf8.size(); ++pos)
    if ((Byte(utf8, pos) & 0xC0) != 0x80)
      return false;
  return true;
}

// The length of the valid multi-byte UTF-8 sequence at pos, or 0 (an
// overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
std::size_t ValidUtf8Length(std::string_view text, std::size_t pos) {
  const unsigned lead = Byte(text, pos);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || pos + length > text.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((Byte(text, pos + i) & 0xC0) != 0x80)
      return 0;
  const unsigned second = Byte(text, pos + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
    return 0;
  return length;
}

// Whether text is UTF-8 but for a few stray bytes: GBK text holds some
// pairs that read as UTF-8 by chance, but far fewer than it holds bytes
// that do not (one for four to ten in Chinese prose; a line of it seldom
// reaches one for one), while a UTF-8 file with a bad line in it holds many more
// good sequences than bad bytes. One bad byte must not make the whole of a
// UTF-8 file GBK, nor a few chance sequences a GBK file UTF-8.
bool IsMostlyUtf8(std::string_view text) {
  if (IsValidUtf8Start(text))
    return true;
  std::size_t good = 0, bad = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (Byte(text, pos) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t length = ValidUtf8Length(text, pos);
    good += length > 0;
    bad += length == 0;
    pos += length > 0 ? length : 1;
  }
  return good >= 2 * bad;
}

void PutUnit(unsigned unit, bool bigEndian, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

void PutUtf8(char32_t ch, std::string& out) {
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

} // namespace

std::optional<Encoding> EncodingFromName(std::string_view name,
                                         bool& bigEndian) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  bigEndian = lower == "utf-16be";
  if (lower == "auto")
    return Encoding::kAuto;
  if (lower == "utf-8" || lower == "utf8")
    return Encoding::kUtf8;
  if (lower == "gbk" || lower == "cp936" || lower == "gb2312")
    return Encoding::kGbk;
  if (lower == "gb18030")
    return Encoding::kGb18030;
  if (lower == "utf-16" || lower == "utf16" || lower == "utf-16le" ||
      lower == "utf-16be")
    return Encoding::kUtf16;
  return std::nullopt;
}

bool IsEnoughToChoose(std::string_view start) {
  if (start.size() >= kMaxChoiceBytes)
    return true;
  const auto nonAscii = std::find_if(start.begin(), start.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80;
  });
  return nonAscii != start.end() &&
         static_cast<std::size_t>(start.end() - nonAscii) > kChoiceBytes;
}

ChosenEncoding ChooseEncoding(std::string_view start) {
  if (start.starts_with(kUtf8Mark))
    return {Encoding::kUtf8, false, true};
  if (start.starts_with(kUtf16LeMark))
    return {Encoding::kUtf16, false, true};
  if (start.starts_with(kUtf16BeMark))
    return {Encoding::kUtf16, true, true};
  if (IsMostlyUtf8(start))
    return {Encoding::kUtf8, false, false};
  return {Encoding::kGb18030, false, false};
}

bool LooksLikeUtf8(std::string_view start) {
  return std::any_of(start.begin(), start.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
         IsValidUtf8Start(start);
}

bool HasFourByteSequence(std::string_view gb18030) {
  // A lead byte, a digit, a lead byte, a digit anywhere: one pass without
  // branches, which the compiler vectorises, and the walk that finds where
  // characters start only where it can be. GBK text with digits after its
  // hanzi (苹果1kg) seldom has the whole pattern.
  const auto* bytes = reinterpret_cast<const unsigned char*>(gb18030.data());
  unsigned char pattern = 0;
  for (std::size_t i = 0; i + 3 < gb18030.size(); ++i) {
    const unsigned char lead = bytes[i] - 0x81u, digit = bytes[i + 1] - 0x30u,
                        lead2 = bytes[i + 2] - 0x81u,
                        digit2 = bytes[i + 3] - 0x30u;
    pattern |= static_cast<unsigned char>((lead < 0x7E) & (digit < 10) &
                                          (lead2 < 0x7E) & (digit2 < 10));
  }
  return pattern != 0 &&
         ForEachFourByte(gb18030, [](std::size_t) { return true; });
}

void AppendGbkFromGb18030(std::string_view gb18030, std::string& gbk) {
  std::size_t copied = 0;
  ForEachFourByte(gb18030, [&](std::size_t pos) {
    gbk.append(gb18030.substr(copied, pos - copied));
    gbk += '?';
    copied = pos + 4;
    return false;
  });
  gbk.append(gb18030.substr(copied));
}

void AppendUtf8FromUtf16(std::string_view utf16, bool bigEndian, bool atEnd,
                         std::string& carry, std::string& utf8) {
  std::string joined;
  if (!carry.empty()) {
    joined = carry;
    joined += utf16;
    utf16 = joined;
  }
  const auto unitAt = [&](std::size_t pos) {
    const unsigned first = Byte(utf16, pos), second = Byte(utf16, pos + 1);
    return bigEndian ? first << 8 | second : second << 8 | first;
  };
  std::size_t pos = 0;
  while (pos + 2 <= utf16.size()) {
    const unsigned unit = unitAt(pos);
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (pos + 4 > utf16.size() && !atEnd)
        break; // its low surrogate may come with the next piece
      if (pos + 4 <= utf16.size()) {
        const unsigned low = unitAt(pos + 2);
        if (low >= 0xDC00 && low < 0xE000) {
          PutUtf8(0x10000 + ((unit - 0xD800) << 10 | (low - 0xDC00)), utf8);
          pos += 4;
          continue;
        }
      }
    }
    PutUtf8(unit, utf8); // an unpaired surrogate too, as said
    pos += 2;
  }
  std::string rest(utf16.substr(pos));
  if (atEnd && !rest.empty()) {
    utf8 += '\xFF'; // an odd last byte: no UTF-16 at all
    rest.clear();
  }
  carry = std::move(rest);
}

void AppendUtf16FromUtf8(std::string_view utf8, bool bigEndian, bool atEnd,
                         std::string& carry, std::string& utf16) {
  std::string joined;
  if (!carry.empty()) {
    joined = carry;
    joined += utf8;
    utf8 = joined;
  }
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned lead = Byte(utf8, pos);
    const std::size_t length = lead < 0x80              ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    std::size_t valid = length == 0 ? 0 : 1; // bytes of the sequence so far
    while (valid > 0 && valid < length && pos + valid < utf8.size() &&
           (Byte(utf8, pos + valid) & 0xC0) == 0x80)
      ++valid;
    if (valid > 0 && valid < length && pos + valid == utf8.size() && !atEnd)
      break; // cut by the end of the piece
    if (valid == 0 || valid < length) {
      PutUnit(0xFFFD, bigEndian, utf16);
      pos += std::max<std::size_t>(valid, 1);
      continue;
    }
    char32_t ch = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
      ch = ch << 6 | (Byte(utf8, pos + i) & 0x3F);
    if (ch >= 0x10000) {
      PutUnit(0xD800 + ((ch - 0x10000) >> 10), bigEndian, utf16);
      PutUnit(0xDC00 + ((ch - 0x10000) & 0x3FF), bigEndian, utf16);
    } else {
      PutUnit(ch, bigEndian, utf16);
    }
    pos += length;
  }
  carry.assign(utf8.substr(pos));
}

} // namespace qorvane
