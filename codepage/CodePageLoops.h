#pragma once

// The code page's scalar loops, a character a step, and the packed UTF-8
// form that the decoder's table holds. CodePage936.cpp runs them on any
// CPU, and the block loops of CodePage936Avx2.cpp call them inline for
// what a block cannot take.

#include "codepage/Utf8Char.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qorvane {

// A character's UTF-8 form packed for one 4-byte store: the bytes in memory
// order, then their count; kUnassigned marks a code that code page 936
// leaves unassigned (its bytes are those of U+FFFD).
using PackedUtf8 = std::uint32_t;
constexpr PackedUtf8 kUnassigned = 0x80000000;

inline unsigned PackedLength(PackedUtf8 packed) {
  unsigned char bytes[4];
  std::memcpy(bytes, &packed, 4);
  return bytes[3] & 3;
}

inline std::size_t FindInvalidUtf8Scalar(std::string_view utf8) {
  char32_t ch;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = DecodeUtf8(utf8, pos, ch);
    if (length == 0)
      return pos;
    pos += length;
  }
  return std::string_view::npos;
}

// Writes a GBK code of one or two bytes; two bytes either way, so that
// there is no branch on its length.
inline void PutGbkCode(unsigned code, char*& out) {
  const bool pair = code > 0xFF;
  out[0] = static_cast<char>(pair ? code >> 8 : code);
  out[1] = static_cast<char>(code & 0xFF);
  out += 1 + pair;
}

// The GBK code of the character that starts at p in valid UTF-8, written to
// out; returns the byte after the character. One table lookup; a character
// outside the BMP is never in code page 936.
inline const unsigned char* PutGbkOf(const unsigned char* p,
                                     const std::uint16_t* encode, char*& out) {
  const unsigned b0 = p[0];
  char32_t ch;
  if (b0 < 0xE0) {
    ch = (b0 & 0x1F) << 6 | (p[1] & 0x3F);
    p += 2;
  } else if (b0 < 0xF0) {
    ch = (b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    p += 3;
  } else {
    *out++ = '?';
    return p + 4;
  }
  PutGbkCode(encode[ch], out);
  return p;
}

// Encodes the characters of valid UTF-8 that start from p before until
// (the last may end after it); out has room for a byte a byte and three
// more. Returns the byte after the last one encoded.
inline const unsigned char* PutGbkScalar(const unsigned char* p,
                                         const unsigned char* until,
                                         const std::uint16_t* encode,
                                         char*& out) {
  while (p < until) {
    if (*p < 0x80)
      *out++ = static_cast<char>(*p++);
    else
      p = PutGbkOf(p, encode, out);
  }
  return p;
}

// The UTF-8 form of the GBK character that starts at p, as a 4-byte store
// to out; returns the byte after the character. A well-formed pair is one
// character, one U+FFFD if unassigned, so that its trail byte is not
// misread as the lead of another; a byte on its own is 0x80, the euro
// sign, or no GBK.
inline const unsigned char* PutUtf8Of(const unsigned char* p,
                                      const unsigned char* end,
                                      const PackedUtf8* decode, char*& out) {
  const unsigned lead = p[0];
  PackedUtf8 packed;
  if (p + 1 < end && lead >= 0x81 && lead <= 0xFE && p[1] >= 0x40 &&
      p[1] <= 0xFE && p[1] != 0x7F) {
    packed = decode[lead << 8 | p[1]];
    p += 2;
  } else {
    packed = decode[lead];
    p += 1;
  }
  std::memcpy(out, &packed, 4);
  out += PackedLength(packed);
  return p;
}

// Decodes the characters that start from p before until (the last may end
// one byte later) to out, which has room for 3 bytes a byte and one more;
// returns the byte after the last one decoded.
inline const unsigned char*
PutUtf8Scalar(const unsigned char* p, const unsigned char* until,
              const unsigned char* end, const PackedUtf8* decode, char*& out) {
  while (p < until) {
    if (*p < 0x80)
      *out++ = static_cast<char>(*p++);
    else
      p = PutUtf8Of(p, end, decode, out);
  }
  return p;
}

} // namespace qorvane
