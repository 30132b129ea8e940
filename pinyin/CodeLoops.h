#pragma once

// The loops that code a GBK text character by character, in two forms that
// give the same bytes: the scalar loop, which is the reference and runs on
// any CPU, and the block loop, which classifies 64 bytes at a time with
// AVX2 and BMI2 and leaves every block it does not handle to the scalar
// loop. The block loop is chosen at run time by what the CPU has.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvane {

enum class CodePath { kScalar, kBlocks };

/// Whether this CPU can run the block loop (AVX2 and BMI2).
bool BlockPathSupported();

/// The path that the library takes: the block loop where the CPU has it,
/// unless the environment variable QORVANE_SCALAR is set to anything but
/// "" or "0" when first asked (the sanitized tests use it to cover the
/// scalar loop on any machine).
CodePath DefaultCodePath();

/// The code of a one-byte character: its byte, and whether it is kept.
struct OneByteCode {
  char byte;
  bool kept;
};
using OneByteTable = std::array<OneByteCode, 256>;

/// Upper-cased and kept, upper-cased and kept when a letter or digit, and
/// as typed.
extern const OneByteTable kOneByteUpperKept, kOneByteUpperAlnum,
    kOneByteAsTyped;

/// How a code of at most one byte a common pair is made: the initials code
/// of the coder and of Convert.
struct ByteCodeRule {
  const std::array<const char*, 256>& rows; ///< PairTables rows by lead
  const OneByteTable& oneByte;
  bool upperCase, keepAll; ///< what oneByte says, for the block loop
  char unknown;            ///< what kPairUnknown gives: '?' or kPairNothing
  std::int32_t options;    ///< passed on to slowPair
  /// The code of a pair whose entry is kPairSlow.
  char* (*slowPair)(unsigned char lead, unsigned char trail,
                    std::int32_t options, char* out);
};

/// Writes the code of each character of text that starts before until,
/// from pos (which starts a character), and returns the position after the
/// last one coded. Stops early once it has written limit bytes, which may
/// leave out up to 64 bytes beyond that. One byte a character at most.
std::size_t PutByteCode(CodePath path, const ByteCodeRule& rule,
                        std::string_view text, std::size_t pos,
                        std::size_t until, char*& out, std::size_t limit);

/// The same for the whole-syllable code under options: at most
/// kMaxPairCodeLength bytes a two-byte character, one a one-byte one.
std::size_t PutSyllableCode(CodePath path, std::string_view text,
                            std::int32_t options, std::size_t pos,
                            std::size_t until, char*& out, std::size_t limit);

/// The room beyond what the loops are known to write that they may touch.
inline constexpr std::size_t kLoopSlack = 64;

/// Appends to code what put(pos, until, out, limit) writes for text, cut to
/// maxLen bytes. The result is reserved at expected bytes up front and
/// grows beyond that if it must, and it is filled a 16 KiB stretch of the
/// text at a time by what that stretch may need (widestPair bytes a
/// two-byte character), so the memory it touches stays within the result
/// and one stretch. A short text is written on the stack first, so that a
/// short result needs no allocation beyond the string's own.
template <class Put>
void AppendByStretches(std::string_view text, std::size_t widestPair,
                       std::size_t expected, std::size_t maxLen,
                       std::string& code, Put put) {
  constexpr std::size_t kShortText = 64, kStretch = 16 << 10;
  const auto need = [widestPair](std::size_t bytes) {
    return (bytes + 1) / 2 * widestPair + 1; // a pair may end past until
  };
  if (text.size() <= kShortText) {
    char buffer[(kShortText + 1) / 2 * 6 + 1 + kLoopSlack];
    char* out = buffer;
    put(std::size_t{0}, text.size(), out,
        std::min(maxLen, need(text.size())));
    code.append(buffer, std::min<std::size_t>(out - buffer, maxLen));
    return;
  }
  const std::size_t start = code.size();
  code.reserve(start + std::min(maxLen, expected) + kLoopSlack);
  std::size_t pos = 0, written = 0;
  while (pos < text.size() && written < maxLen) {
    const std::size_t until = std::min(text.size(), pos + kStretch);
    const std::size_t room = need(until - pos);
    code.resize(start + written + room + kLoopSlack);
    char* const base = code.data() + start;
    char* out = base + written;
    pos = put(pos, until, out, std::min(maxLen - written, room));
    written = out - base;
  }
  code.resize(start + std::min(written, maxLen));
}

} // namespace qorvane

namespace qorvane {

/// AppendPinyinCode on the given path, for the tests and benchmarks that
/// set the two side by side.
void AppendPinyinCodeOn(CodePath path, std::string_view text,
                        std::int32_t options, std::int32_t maxLen,
                        std::string& code);

} // namespace qorvane
