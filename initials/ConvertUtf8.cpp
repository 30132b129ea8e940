// The initials of UTF-8 text in one pass, without the GBK text between.
//
// Every character of valid UTF-8 becomes exactly one GBK character (code
// page 936 gives no character a one-byte code from 0x81 up, and a pair's
// trail is always 0x40 or above), and ConvertToInitials codes each GBK
// character on its own. So the code is the concatenation of the codes of
// the characters, and the code of each BMP character can be looked up by
// its code point in a table derived from the GBK rule itself.

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>

#include "codepage/Cp936Characters.h"
#include "initials/ConvertPath.h"
#include "pinyin/PairTables.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qorvane {
namespace {

// Derived from Convert's own table on the GBK form of every BMP character,
// on first use, as the code page tables are. A one-byte character is its
// own code.
std::unique_ptr<CodePointCodes> BuildCodePointCodes() {
  auto codes = std::make_unique<CodePointCodes>();
  const std::uint16_t* const gbkOf = GbkCodesOfBmp();
  for (unsigned ch = 0; ch < 0x10000; ++ch) {
    const unsigned gbk = gbkOf[ch];
    unsigned char code;
    if (gbk <= 0xFF) {
      code = gbk >= 1 && gbk < 0x80 ? static_cast<unsigned char>(gbk)
                                    : kCodePointByRule;
    } else {
      const char entry =
          ConvertPairEntry(static_cast<unsigned char>(gbk >> 8),
                           static_cast<unsigned char>(gbk & 0xFF));
      const auto byte = static_cast<unsigned char>(entry);
      code = entry == kPairNothing || entry == kPairUnknown ? kCodePointNone
             : entry == kPairSlow || byte >= 0x80           ? kCodePointByRule
                                                            : byte;
    }
    (*codes)[ch] = code;
  }
  return codes;
}

const CodePointCodes& Codes() {
  static const std::unique_ptr<CodePointCodes> codes = BuildCodePointCodes();
  return *codes;
}

// The code of a character that codes[] leaves to the GBK rule, written in
// GBK; byRule is set when it holds a byte from 0x80 up.
char* PutByRule(char32_t ch, char* out, bool& byRule) {
  const unsigned gbk = GbkCodesOfBmp()[ch];
  const char bytes[2] = {static_cast<char>(gbk >> 8),
                         static_cast<char>(gbk & 0xFF)};
  std::string code;
  AppendInitials(gbk > 0xFF ? std::string_view(bytes, 2)
                            : std::string_view(bytes + 1, 1),
                 code);
  for (char c : code)
    byRule |= static_cast<unsigned char>(c) >= 0x80;
  std::memcpy(out, code.data(), code.size());
  return out + code.size();
}

// The code of the BMP character ch, from the table or by the rule.
inline char* PutCodeOf(char32_t ch, const CodePointCodes& codes, char* out,
                       bool& byRule) {
  const unsigned char entry = codes[ch];
  if (entry == kCodePointByRule) [[unlikely]]
    return PutByRule(ch, out, byRule);
  *out = static_cast<char>(entry);
  return out + (entry != kCodePointNone);
}

// The start of the character at or after p + length, before end.
inline const unsigned char* CharacterStartAfter(const unsigned char* p,
                                                const unsigned char* end,
                                                std::size_t length) {
  const unsigned char* at = std::size_t(end - p) > length ? p + length : end;
  while (at < end && (*at & 0xC0) == 0x80)
    ++at;
  return at;
}

// Codes valid UTF-8 from p to end into out, which has room for a byte a
// byte; a code by the rule is written in GBK, and byRule says so. ASCII,
// its own code, goes eight bytes at a time, and a run of three-byte
// characters (hanzi and CJK punctuation) in a loop of its own.
char* PutInitialsOfUtf8Scalar(const unsigned char* p, const unsigned char* end,
                              const CodePointCodes& codes, char* out,
                              bool& byRule) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  while (p < end) {
    if (*p < 0x80) {
      std::uint64_t word;
      while (end - p >= 8) {
        std::memcpy(&word, p, 8);
        std::memcpy(out, &word, 8); // the bytes up to the first non-ASCII
        const std::uint64_t high = word & kHighBits;
        if (high != 0) {
          const auto ascii =
              static_cast<std::size_t>(std::countr_zero(high) / 8);
          p += ascii, out += ascii;
          break;
        }
        p += 8, out += 8;
      }
      while (p < end && *p < 0x80)
        *out++ = static_cast<char>(*p++);
      continue;
    }
    while (end - p >= 3 && (*p & 0xF0) == 0xE0) {
      const char32_t ch =
          (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
      p += 3;
      out = PutCodeOf(ch, codes, out, byRule);
    }
    if (p == end || *p < 0x80 || (*p & 0xF0) == 0xE0)
      continue;
    if (*p >= 0xF0) { // outside the BMP: "?" in GBK, and its own code
      *out++ = '?';
      p += 4;
      continue;
    }
    const char32_t ch = (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    p += 2;
    out = PutCodeOf(ch, codes, out, byRule);
  }
  return out;
}

// The same on the given path: the block loop where it can, and the scalar
// loop for the 64 bytes or so where it cannot, then the blocks again. out
// has room for a byte a byte and 8 more.
char* PutInitialsOfUtf8(CodePath path, const unsigned char* p,
                        const unsigned char* end, const CodePointCodes& codes,
                        char* out, bool& byRule) {
  if (path == CodePath::kScalar)
    return PutInitialsOfUtf8Scalar(p, end, codes, out, byRule);
  while (p < end) {
    p = PutUtf8InitialsBlocks(path, p, end, codes, out);
    const unsigned char* const until = CharacterStartAfter(p, end, 64);
    out = PutInitialsOfUtf8Scalar(p, until, codes, out, byRule);
    p = until;
  }
  return out;
}

} // namespace

bool AppendInitialsOfUtf8On(CodePath path, std::string_view utf8,
                            std::string& code) {
  if (FindInvalidUtf8(utf8) != std::string_view::npos)
    return false;
  const CodePointCodes& codes = Codes();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  bool byRule = false;
  const std::size_t start = code.size();
  // No character's code is longer in GBK than the character in UTF-8. A
  // short text is coded on the stack, a long one a stretch at a time, so
  // that the memory touched stays within the result and a stretch.
  constexpr std::size_t kStretch = 16 << 10;
  if (utf8.size() <= kShortText) {
    char buffer[kShortText];
    char* const out = PutInitialsOfUtf8Scalar(p, end, codes, buffer, byRule);
    code.append(buffer, out);
  } else {
    // A stretch at a time, coded on the stack and appended, so that the
    // result is written once and never zero-filled first.
    char buffer[kStretch + 128]; // the blocks write up to 64 bytes beyond
    while (p < end) {
      const unsigned char* const until = CharacterStartAfter(p, end, kStretch);
      char* const out =
          PutInitialsOfUtf8(path, p, until, codes, buffer, byRule);
      code.append(buffer, out);
      p = until;
    }
  }
  if (byRule) {
    // A code byte from 0x80 up (a one-byte character kept as typed) is
    // GBK, as ConvertToInitials wrote it: the whole code is converted, as
    // Utf8FromGbk(ConvertToInitials(gbk)) would.
    const std::string gbkCode = code.substr(start);
    code.resize(start);
    AppendUtf8FromGbk(gbkCode, code);
  }
  return true;
}

bool AppendInitialsOfUtf8(std::string_view utf8, std::string& code) {
  return AppendInitialsOfUtf8On(DefaultCodePath(), utf8, code);
}

} // namespace qorvane
