#include <qorvane/CodePage936.h>

#include "Cp936Characters.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qorvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// glibc's iconv holds the mapping; it is asked once for every code and the
// answers are kept in two tables, built on first use.
struct Cp936Tables {
  // The character of each GBK code, by lead * 256 + trail; 0 where the code
  // is unassigned. One-byte codes sit at index byte (0x80 is the euro sign).
  std::vector<char32_t> decode = std::vector<char32_t>(0x10000, 0);
  // The GBK code of each BMP character, 0 where code page 936 lacks it;
  // codes below 0x100 are one byte.
  std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);
};

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};

iconv_t OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv cannot convert ") + from +
                             " to " + to);
  return cd;
}

// Converts one character's bytes; returns how many output bytes came out,
// or 0 when iconv rejects the input or leaves some of it unconverted.
std::size_t ConvertOne(iconv_t cd, const char* in, std::size_t inLength,
                       char* out, std::size_t outSize) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  std::size_t inLeft = inLength, outLeft = outSize;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) ||
      inLeft != 0)
    return 0;
  return outSize - outLeft;
}

char32_t ReadUtf32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return char32_t(b[0]) << 24 | char32_t(b[1]) << 16 | char32_t(b[2]) << 8 |
         char32_t(b[3]);
}

Cp936Tables BuildTables() {
  Cp936Tables tables;
  std::unique_ptr<void, IconvCloser> toUnicode(OpenIconv("UTF-32BE", "CP936"));
  char out[16];
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    const char in = static_cast<char>(byte);
    if (ConvertOne(toUnicode.get(), &in, 1, out, sizeof out) == 4)
      tables.decode[byte] = ReadUtf32(out);
  }
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      if (ConvertOne(toUnicode.get(), in, 2, out, sizeof out) == 4)
        tables.decode[lead << 8 | trail] = ReadUtf32(out);
    }

  std::unique_ptr<void, IconvCloser> fromUnicode(
      OpenIconv("CP936", "UTF-32BE"));
  for (char32_t ch = 1; ch < 0x10000; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF)
      continue;
    const char in[4] = {0, 0, static_cast<char>(ch >> 8),
                        static_cast<char>(ch & 0xFF)};
    const std::size_t length =
        ConvertOne(fromUnicode.get(), in, 4, out, sizeof out);
    const auto* b = reinterpret_cast<const unsigned char*>(out);
    if (length == 1)
      tables.encode[ch] = b[0];
    else if (length == 2)
      tables.encode[ch] = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
  }
  return tables;
}

const Cp936Tables& Tables() {
  static const Cp936Tables tables = BuildTables();
  return tables;
}

// Decodes the UTF-8 sequence at utf8[pos]; returns its length, or 0 when it
// is not valid.
std::size_t DecodeUtf8(std::string_view utf8, std::size_t pos, char32_t& ch) {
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

void AppendUtf8(char32_t ch, std::string& out) {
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

char32_t GbkPairCharacter(unsigned lead, unsigned trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
    return 0;
  return Tables().decode[lead << 8 | trail];
}

std::optional<std::u32string> CodePointsFromUtf8(std::string_view utf8) {
  std::u32string points;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t ch;
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0)
      return std::nullopt;
    points += ch;
    pos += length;
  }
  return points;
}

std::string Utf8FromCodePoint(char32_t ch) {
  std::string utf8;
  AppendUtf8(ch, utf8);
  return utf8;
}

std::size_t FindInvalidUtf8(std::string_view utf8) {
  char32_t ch;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0)
      return pos;
    pos += length;
  }
  return std::string_view::npos;
}

bool AppendGbkFromUtf8(std::string_view utf8, std::string& gbk) {
  const std::size_t start = gbk.size();
  gbk.reserve(start + utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto b0 = static_cast<unsigned char>(utf8[pos]);
    if (b0 < 0x80) { // the common case, without a table lookup
      gbk += static_cast<char>(b0);
      ++pos;
      continue;
    }
    char32_t ch;
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0) {
      gbk.resize(start);
      return false;
    }
    pos += length;
    const std::uint16_t code = ch < 0x10000 ? Tables().encode[ch] : 0;
    if (code == 0)
      gbk += '?';
    else if (code < 0x100)
      gbk += static_cast<char>(code);
    else {
      gbk += static_cast<char>(code >> 8);
      gbk += static_cast<char>(code & 0xFF);
    }
  }
  return true;
}

std::optional<std::string> GbkFromUtf8(std::string_view utf8) {
  std::string gbk;
  if (!AppendGbkFromUtf8(utf8, gbk))
    return std::nullopt;
  return gbk;
}

void AppendUtf8FromGbk(std::string_view gbk, std::string& utf8) {
  utf8.reserve(utf8.size() + gbk.size() * 3 / 2 + 1);
  for (std::size_t pos = 0; pos < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[pos]);
    if (lead < 0x80) {
      utf8 += static_cast<char>(lead);
      ++pos;
      continue;
    }
    const Cp936Tables& tables = Tables();
    if (pos + 1 < gbk.size()) {
      const auto trail = static_cast<unsigned char>(gbk[pos + 1]);
      // A well-formed pair is one character, one U+FFFD if unassigned, so
      // that its trail byte is not misread as the lead of another.
      if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE &&
          trail != 0x7F) {
        const char32_t ch = tables.decode[lead << 8 | trail];
        AppendUtf8(ch != 0 ? ch : kReplacement, utf8);
        pos += 2;
        continue;
      }
    }
    // A byte on its own: 0x80 is the euro sign, anything else is no GBK.
    const char32_t single = tables.decode[lead];
    AppendUtf8(single != 0 ? single : kReplacement, utf8);
    ++pos;
  }
}

std::string Utf8FromGbk(std::string_view gbk) {
  std::string utf8;
  AppendUtf8FromGbk(gbk, utf8);
  return utf8;
}

} // namespace qorvane
