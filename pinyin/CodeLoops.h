#pragma once

// The loops that code a GBK text character by character, in two forms that
// give the same bytes: the scalar loop, which is the reference and runs on
// any CPU, and the block loop, which classifies 64 bytes at a time (with
// AVX2 and BMI2, or with AVX-512) and leaves every block it does not
// handle to the scalar loop. The block loop is chosen at run time by what
// the CPU has. The scalar loops are here, inline, so that the coders run
// them on a short text (a name) without a call; the block loops are in a
// file for each instruction set (CodeLoopKernels.h), and the choice among
// them is CodeLoopChoice.cpp's.

#include "codepage/ReserveToAppend.h"
#include "cpu/LoopChoice.h" // kShortText
#include "pinyin/CellTable.h"
#include "pinyin/GbkChar.h"
#include "pinyin/PairCode.h"
#include "pinyin/PairFilter.h"
#include "pinyin/PairTables.h"
#include "pinyin/SyllableTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qorvane {

/// The scalar loop, the block loop on AVX2 and BMI2, and the block loops on
/// AVX-512 (BW, VL, VBMI and VBMI2), one for the codes of one byte a
/// character and one for whole syllables.
enum class CodePath { kScalar, kBlocks, kWideBlocks };

/// Whether this CPU can run the block loop (AVX2 and BMI2).
bool BlockPathSupported();

/// Whether it can run the AVX-512 block loop as well.
bool WideBlockPathSupported();

/// Whether this CPU can run the path.
inline bool PathSupported(CodePath path) {
  return path == CodePath::kScalar   ? true
         : path == CodePath::kBlocks ? BlockPathSupported()
                                     : WideBlockPathSupported();
}

/// The path's name, for tests and benchmarks.
inline const char* PathName(CodePath path) {
  return path == CodePath::kScalar   ? "Scalar"
         : path == CodePath::kBlocks ? "Blocks"
                                     : "WideBlocks";
}

/// The path that the library takes: the widest block loop that the CPU
/// has, unless the environment variable QORVANE_SCALAR is set to anything
/// but "" or "0" when first asked (the sanitized tests use it to cover the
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
  const FlatPairRows& flat;                 ///< the same rows, flat
  /// The flat rows' stretches where they give most pairs' entries (as
  /// for Convert, whose level-1 rows are runs of one letter); else null,
  /// and the AVX-512 loop gathers every pair's entry from the rows, as the
  /// phrase scan always does.
  const RowStretches* stretches;
  const OneByteTable& oneByte;
  bool upperCase, keepAll; ///< what oneByte says, for the block loop
  char unknown;            ///< what kPairUnknown gives: '?' or kPairNothing
  std::int32_t options;    ///< passed on to slowPair
  /// The code of a pair whose entry is kPairSlow.
  char* (*slowPair)(unsigned char lead, unsigned char trail,
                    std::int32_t options, char* out);
};

/// The phrases of a text, for a code of one byte a character: where a pair
/// is followed by another pair and the two pass filter, match says whether
/// a phrase starts there, and its code takes the place of its characters'.
struct PairMatcher {
  const PairFilter& filter;
  const PairFilter& triples; ///< then MayStartPhrase, before match
  void* context; ///< passed on to match, which may keep its state there
  /// The bytes of text taken by the phrase at pos, whose code (one byte a
  /// character) it has written at out; 0 where none starts there. The
  /// loops ask in the order of the text and take every phrase it gives.
  std::size_t (*match)(void* context, std::string_view text, std::size_t pos,
                       char* out);
};

// The scalar loops: one step a character, one table lookup for a one-byte
// character or a common pair; the rare pairs go to the pair's own rule.

// The code of the pair (c, d) under rule.
inline char* PutRulePair(const ByteCodeRule& rule, unsigned c, unsigned d,
                         char* o) {
  const char entry = rule.rows[c][d - kFirstTrail];
  if (static_cast<unsigned char>(entry) < 0x80) [[likely]] {
    *o++ = entry;
  } else if (entry == kPairSlow) {
    o = rule.slowPair(static_cast<unsigned char>(c),
                      static_cast<unsigned char>(d), rule.options, o);
  } else if (entry == kPairUnknown && rule.unknown != kPairNothing) {
    *o++ = rule.unknown;
  }
  return o;
}

// The scalar loop, with phrases where Matched. Whether a phrase may start
// at a pair is a coin toss in running text, a branch the processor cannot
// foresee; so the filter is read without one, and only a pass, which is
// rare, leads to a search.
template <bool Matched>
[[gnu::always_inline]] inline std::size_t
PutByteCodeScalarOf(const ByteCodeRule& rule, const PairMatcher* matcher,
                    std::string_view text, std::size_t pos, std::size_t until,
                    char*& out, const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  char* o = out;
  while (pos < until && o < stop) {
    const unsigned c = bytes[pos];
    // A pair, as GbkCharLength has it: a lead 0x81-0xFE before 0x40 or up.
    if (c - 0x81u < 0x7Eu && pos + 1 < size && bytes[pos + 1] >= 0x40) {
      const unsigned d = bytes[pos + 1];
      if constexpr (Matched) {
        if (pos + 3 < size) {
          if (PairsPassFilter(matcher->filter, bytes + pos)) [[unlikely]] {
            if (const std::size_t taken =
                    MayStartPhrase(matcher->triples, bytes + pos, bytes + size)
                        ? matcher->match(matcher->context, text, pos, o)
                        : 0) {
              o += taken / 2;
              pos += taken;
              continue;
            }
          }
        }
      }
      o = PutRulePair(rule, c, d, o);
      pos += 2;
      continue;
    }
    const OneByteCode one = rule.oneByte[c];
    *o = one.byte;
    o += one.kept;
    pos += 1;
  }
  out = o;
  return pos;
}

inline std::size_t PutByteCodeScalar(const ByteCodeRule& rule,
                                     std::string_view text, std::size_t pos,
                                     std::size_t until, char*& out,
                                     const char* stop) {
  return PutByteCodeScalarOf<false>(rule, nullptr, text, pos, until, out, stop);
}

inline std::size_t PutMatchedByteCodeScalar(const ByteCodeRule& rule,
                                            const PairMatcher& matcher,
                                            std::string_view text,
                                            std::size_t pos, std::size_t until,
                                            char*& out, const char* stop) {
  return PutByteCodeScalarOf<true>(rule, &matcher, text, pos, until, out, stop);
}

// The whole syllable of a pair with a reading, as one fixed-size copy. A
// pair without one (a symbol, a full-width form, a box-drawing line) has
// the same code whole or not, which the initials rows hold for most. This
// loop keeps the cell table rather than the AVX-512 loop's piece numbers,
// which made names, spread over all of GBK, slower. TrailMayBeFF is false
// where the caller knows that d is not 0xFF, the one trail without a cell.
template <bool TrailMayBeFF = true>
inline char* PutSyllablePair(unsigned c, unsigned d, std::int32_t options,
                             char* out) {
  const unsigned syllable = !TrailMayBeFF || d <= unsigned(kLastTrail)
                                ? CellTable[CellIndex(c, d)]
                                : 0;
  if (syllable == 0) [[unlikely]] {
    const char entry =
        kCoderRows[(options & pcKeepAll) != 0][c][d - kFirstTrail];
    if (static_cast<unsigned char>(entry) < 0x80) {
      *out = entry;
      return out + 1;
    }
    if (entry == kPairNothing)
      return out;
    if (entry == kPairUnknown)
      return detail::PutUnknown(options, out);
    return PutPairCode(static_cast<unsigned char>(c),
                       static_cast<unsigned char>(d), options, out);
  }
  return PutPiece(PieceWord(kPieces[0][syllable]), out);
}

inline std::size_t PutSyllableCodeScalar(std::string_view text,
                                         std::int32_t options, std::size_t pos,
                                         std::size_t until, char*& out,
                                         const char* stop) {
  const OneByteTable& oneByte =
      (options & pcKeepAll) ? kOneByteUpperKept : kOneByteUpperAlnum;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  char* o = out;
  while (pos < until && o < stop) {
    const unsigned c = bytes[pos];
    if (GbkCharLength(text, pos) == 1) {
      const OneByteCode one = oneByte[c];
      *o = one.byte;
      o += one.kept;
      pos += 1;
      continue;
    }
    o = PutSyllablePair(c, bytes[pos + 1], options, o);
    pos += 2;
  }
  out = o;
  return pos;
}

/// Writes the code of each character of text that starts before until,
/// from pos (which starts a character), and returns the position after the
/// last one coded. Stops early once it has written limit bytes, which may
/// leave out up to 64 bytes beyond that. One byte a character at most.
std::size_t PutByteCode(CodePath path, const ByteCodeRule& rule,
                        std::string_view text, std::size_t pos,
                        std::size_t until, char*& out, std::size_t limit);

/// PutByteCode with the phrases that matcher finds, each of which may end
/// past until.
std::size_t PutMatchedByteCode(CodePath path, const ByteCodeRule& rule,
                               const PairMatcher& matcher,
                               std::string_view text, std::size_t pos,
                               std::size_t until, char*& out,
                               std::size_t limit);

/// The same for the whole-syllable code under options: at most
/// kMaxPairCodeLength bytes a two-byte character, one a one-byte one.
std::size_t PutSyllableCode(CodePath path, std::string_view text,
                            std::int32_t options, std::size_t pos,
                            std::size_t until, char*& out, std::size_t limit);

/// For the initials of UTF-8 text: the code of each BMP code point when it
/// is one ASCII byte, kCodePointNone where it gives nothing, and
/// kCodePointByRule where the GBK rule must say; and 3 bytes after, so that
/// a 4-byte load at any code point stays inside.
using CodePointCodes = std::array<unsigned char, 0x10000 + 3>;
inline constexpr unsigned char kCodePointNone = 0x00, kCodePointByRule = 0x80;

/// Codes valid UTF-8 from p, which starts a character, 64 bytes at a time
/// while a block holds only ASCII (its own code) and three-byte characters
/// whose codes the table holds, and while 66 bytes are left before end;
/// returns where it stopped, a character's start, at once on the scalar
/// path or a CPU without the path's loop. Writes up to 64 bytes beyond its
/// output, which is never longer than what it takes.
const unsigned char* PutUtf8InitialsBlocks(CodePath path,
                                           const unsigned char* p,
                                           const unsigned char* end,
                                           const CodePointCodes& codes,
                                           char*& out);

/// The room beyond what the loops are known to write that they may touch.
inline constexpr std::size_t kLoopSlack = 64;

/// Appends to code the code of a short text, which putShort(out, limit)
/// writes whole, cut to maxLen bytes: made on the stack with no path to
/// choose, so that a short result needs no allocation beyond the string's
/// own. The scalar loop writes one byte (initials) or eight (a syllable
/// piece) past the end of what it keeps.
template <class PutShort>
void AppendShortTextCode(std::size_t textSize, std::size_t widestPair,
                         std::size_t maxLen, std::string& code,
                         PutShort putShort) {
  const std::size_t room =
      std::min(maxLen, textSize / 2 * widestPair + textSize % 2);
  char buffer[kShortText / 2 * 6 + 8];
  char* out = buffer;
  putShort(out, room);
  code.append(buffer, std::min<std::size_t>(out - buffer, maxLen));
}

/// The same as a result of its own.
template <class PutShort>
std::string ShortTextCode(std::size_t textSize, std::size_t widestPair,
                          std::size_t maxLen, PutShort putShort) {
  std::string code;
  AppendShortTextCode(textSize, widestPair, maxLen, code, putShort);
  return code;
}

/// A name as PutNameCode takes it: one to eight pairs.
inline constexpr std::size_t kNamePairs = 8;

/// The code of a name, a text of one to eight pairs and nothing else,
/// where each pair gives one byte under flat's rows: the first
/// text.size() / 2 of the eight bytes it writes to out. Where the text is
/// not such a name, or the path has no loop for names (only AVX-512 has
/// one), it returns false and the scalar loop codes the text.
bool PutNameCode(CodePath path, const FlatPairRows& flat, std::string_view text,
                 char* out);

/// A result of the first length of the kNamePairs bytes of code, made
/// with a copy of fixed size.
inline std::string NameCode(const char* code, std::size_t length) {
  std::string result(code, kNamePairs);
  result.resize(length);
  return result;
}

/// Appends to code what put(pos, until, out, limit) writes for text, cut to
/// maxLen bytes; for a short text putShort(out, limit) codes all of it. The
/// result is reserved at expected bytes up front and grows beyond that if it
/// must, and it is filled a 16 KiB stretch of the text at a time by what that
/// stretch may need (widestPair bytes a two-byte character), so the memory it
/// touches stays within the result and one stretch. A short text goes to
/// AppendShortTextCode.
template <class Put, class PutShort>
void AppendByStretches(std::string_view text, std::size_t widestPair,
                       std::size_t expected, std::size_t maxLen,
                       std::string& code, Put put, PutShort putShort) {
  constexpr std::size_t kStretch = 16 << 10;
  const auto need = [widestPair](std::size_t bytes) {
    return (bytes + 1) / 2 * widestPair + 1; // a pair may end past until
  };
  if (text.size() <= kShortText)
    return AppendShortTextCode(text.size(), widestPair, maxLen, code, putShort);
  const std::size_t start = code.size();
  ReserveToAppend(code, start + std::min(maxLen, expected) + kLoopSlack);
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
