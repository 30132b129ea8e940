#include "cli/Encoding.h"

#include <qorvane/CodePage936.h>

#include "codepage/Utf8Char.h"
#include "pinyin/GbkChar.h"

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

// The length of the UTF-8 sequence that the byte leads: 1 for ASCII, 0 for
// a byte that leads none.
std::size_t LeadLength(unsigned lead) {
  return lead < 0x80                    ? 1
         : lead >= 0xC2 && lead <= 0xDF ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

// The bytes from pos that a sequence could hold: its lead byte and the
// continuation bytes after it, up to its length; at least one.
std::size_t SequenceRun(std::string_view text, std::size_t pos) {
  const std::size_t length =
      std::max<std::size_t>(LeadLength(Byte(text, pos)), 1);
  std::size_t run = 1;
  while (run < length && pos + run < text.size() &&
         (Byte(text, pos + run) & 0xC0) == 0x80)
    ++run;
  return run;
}

// Whether the sequence at pos is the start of one that the end of text
// cuts short.
bool IsCutShort(std::string_view text, std::size_t pos) {
  const std::size_t run = SequenceRun(text, pos);
  return pos + run == text.size() && run < LeadLength(Byte(text, pos));
}

// Whether utf8 is valid UTF-8 but for a sequence that its end cuts short.
bool IsValidUtf8Start(std::string_view utf8) {
  const std::size_t bad = FindInvalidUtf8(utf8);
  return bad == std::string_view::npos || IsCutShort(utf8, bad);
}

// Whether text is UTF-8 but for a few stray bytes: GBK text holds some
// pairs that read as UTF-8 by chance, but far fewer than it holds bytes
// that do not (one for four to ten in Chinese prose; a line of it seldom
// reaches one for one), while a UTF-8 file with a bad line in it holds many
// more good sequences than bad bytes. One bad byte must not make the whole of a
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
    char32_t ch;
    const std::size_t length = DecodeUtf8(text, pos, ch);
    good += length > 0;
    bad += length == 0;
    pos += length > 0 ? length : 1;
  }
  return good >= 2 * bad;
}

// The piece after what the piece before it left unfinished; joined holds
// the two when there is such a carry.
std::string_view AfterCarry(std::string_view piece, const std::string& carry,
                            std::string& joined) {
  if (carry.empty())
    return piece;
  joined = carry;
  joined += piece;
  return joined;
}

void PutUnit(unsigned unit, bool bigEndian, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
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
  return std::any_of(
             start.begin(), start.end(),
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

std::size_t Gb18030CharLength(std::string_view gb18030, std::size_t pos) {
  return IsFourByteAt(gb18030, pos) ? 4 : GbkCharLength(gb18030, pos);
}

void AppendGbkFromGb18030(std::string_view gb18030, std::string& gbk,
                          char fourByte) {
  std::size_t copied = 0;
  ForEachFourByte(gb18030, [&](std::size_t pos) {
    gbk.append(gb18030.substr(copied, pos - copied));
    gbk += fourByte;
    copied = pos + 4;
    return false;
  });
  gbk.append(gb18030.substr(copied));
}

void AppendUtf8FromUtf16(std::string_view utf16, bool bigEndian, bool atEnd,
                         std::string& carry, std::string& utf8) {
  std::string joined;
  utf16 = AfterCarry(utf16, carry, joined);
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
          AppendUtf8(0x10000 + ((unit - 0xD800) << 10 | (low - 0xDC00)), utf8);
          pos += 4;
          continue;
        }
      }
    }
    AppendUtf8(unit, utf8); // an unpaired surrogate too, as said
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
  utf8 = AfterCarry(utf8, carry, joined);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t ch;
    std::size_t length = DecodeUtf8(utf8, pos, ch);
    // The three bytes AppendUtf8FromUtf16 gives an unpaired surrogate.
    if (length == 0 && Byte(utf8, pos) == 0xED && SequenceRun(utf8, pos) == 3 &&
        Byte(utf8, pos + 1) >= 0xA0) {
      ch = 0xD000 | (Byte(utf8, pos + 1) & 0x3F) << 6 |
           (Byte(utf8, pos + 2) & 0x3F);
      length = 3;
    }
    if (length == 0) {
      if (!atEnd && IsCutShort(utf8, pos))
        break; // the next piece ends it
      PutUnit(0xFFFD, bigEndian, utf16);
      pos += SequenceRun(utf8, pos);
      continue;
    }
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
