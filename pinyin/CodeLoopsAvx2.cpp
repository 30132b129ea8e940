// The block loops on AVX2 and BMI2: 64 bytes classified at a time, each
// pair's table byte put at its lead, and what gives nothing squeezed out
// with pext. Built for any x86-64 CPU; the loops run only where
// CodeLoopChoice.cpp has found the instructions.

#include "pinyin/CodeLoopKernels.h"

#if QORVANE_X86_64_LOOPS

#include <immintrin.h>

#include <algorithm>
#include <cstring>

// A block is the 64 bytes from a character's start; the byte after it is
// read too, since a lead byte at the end takes it as its trail, and the
// next block then starts one byte later.

namespace qorvane {
namespace {

#define QORVANE_BLOCKS __attribute__((target("avx2,bmi,bmi2,popcnt")))

QORVANE_BLOCKS inline std::uint64_t Mask(__m256i lo, __m256i hi) {
  return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(lo))) |
         std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hi))) << 32;
}

// Bytes from first to last, both ASCII (bytes 0x80 and above are negative
// and never inside).
QORVANE_BLOCKS inline __m256i InRange(__m256i x, char first, char last) {
  return _mm256_and_si256(
      _mm256_cmpgt_epi8(x, _mm256_set1_epi8(static_cast<char>(first - 1))),
      _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), x));
}

QORVANE_BLOCKS inline __m256i MayLead(__m256i x) { // 0x81-0xFE
  return _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-128)),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(-1), x));
}

QORVANE_BLOCKS inline __m256i MayTrail(__m256i x) { // 0x40 and above
  return _mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(0x40)), x);
}

// The bytes equal to byte.
QORVANE_BLOCKS inline std::uint64_t Equal(__m256i lo, __m256i hi, char byte) {
  const __m256i v = _mm256_set1_epi8(byte);
  return Mask(_mm256_cmpeq_epi8(lo, v), _mm256_cmpeq_epi8(hi, v));
}

QORVANE_BLOCKS inline __m256i Upper(__m256i x) {
  return _mm256_sub_epi8(
      x, _mm256_and_si256(InRange(x, 'a', 'z'), _mm256_set1_epi8(0x20)));
}

QORVANE_BLOCKS inline __m256i Alnum(__m256i upper) {
  return _mm256_or_si256(InRange(upper, '0', '9'), InRange(upper, 'A', 'Z'));
}

// The lead bytes of the block at p. A lead candidate before a byte 0x40 or
// above starts a pair unless it is itself the trail of the one before, so
// in each run of such candidates every other byte is a lead, from the
// run's first.
QORVANE_BLOCKS inline std::uint64_t LeadBytes(__m256i lo, __m256i hi,
                                              unsigned char next) {
  const std::uint64_t mayTrail = Mask(MayTrail(lo), MayTrail(hi));
  const std::uint64_t beforeTrail = mayTrail >> 1 | std::uint64_t(next >= 0x40)
                                                        << 63;
  return LeadsOfRuns(Mask(MayLead(lo), MayLead(hi)) & beforeTrail);
}

// Writes the bytes of block whose bit is set in keep, in order; writes 8
// bytes beyond the end of what it keeps.
QORVANE_BLOCKS inline char* Compact(const unsigned char* block,
                                    std::uint64_t keep, char* out) {
  for (int k = 0; k < 8; ++k) {
    std::uint64_t chunk;
    std::memcpy(&chunk, block + 8 * k, 8);
    const auto bits = static_cast<unsigned>(keep >> (8 * k) & 0xFF);
    const std::uint64_t bytes = _pdep_u64(bits, 0x0101010101010101) * 0xFF;
    const std::uint64_t packed = _pext_u64(chunk, bytes);
    std::memcpy(out, &packed, 8);
    out += _mm_popcnt_u32(bits);
  }
  return out;
}

// Copies length bytes (at most 64), touching up to 64 bytes at out.
QORVANE_BLOCKS inline void CopyShort(char* out, const unsigned char* from,
                                     std::size_t length) {
  _mm256_storeu_si256(
      reinterpret_cast<__m256i*>(out),
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  if (length > 32)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + 32),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32)));
}

// The AVX2 block at p: its bytes, upper-cased as the rule has them, in
// block; its leads; and the one-byte characters that the rule keeps.
struct BlockClasses {
  std::uint64_t leads, keptOneByte;
};

QORVANE_BLOCKS inline BlockClasses ClassifyBlock(const ByteCodeRule& rule,
                                                 const unsigned char* p,
                                                 unsigned char* block) {
  __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const std::uint64_t leads = LeadBytes(lo, hi, p[64]);
  if (rule.upperCase) {
    lo = Upper(lo);
    hi = Upper(hi);
  }
  const std::uint64_t kept =
      rule.keepAll ? ~std::uint64_t{0} : Mask(Alnum(lo), Alnum(hi));
  _mm256_store_si256(reinterpret_cast<__m256i*>(block), lo);
  _mm256_store_si256(reinterpret_cast<__m256i*>(block + 32), hi);
  return {leads, ~leads & ~(leads << 1) & kept};
}

// With the table byte of each lead in block: the bytes of it to keep, the
// unknown marks put as the rule has them; false for a block with a pair of
// its own rule. The marks are found for the whole block at once.
QORVANE_BLOCKS inline bool KeepOfBlock(const ByteCodeRule& rule,
                                       unsigned char* block,
                                       const BlockClasses& classes,
                                       std::uint64_t& keep) {
  const __m256i codeLo =
      _mm256_load_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i codeHi =
      _mm256_load_si256(reinterpret_cast<const __m256i*>(block + 32));
  const std::uint64_t leads = classes.leads;
  if ((Equal(codeLo, codeHi, kPairSlow) & leads) != 0)
    return false;
  const std::uint64_t unknown = Equal(codeLo, codeHi, kPairUnknown) & leads;
  std::uint64_t nothing = Equal(codeLo, codeHi, kPairNothing) & leads;
  if (rule.unknown == kPairNothing)
    nothing |= unknown;
  else
    for (std::uint64_t m = unknown; m != 0; m = _blsr_u64(m))
      block[_tzcnt_u64(m)] = static_cast<unsigned char>(rule.unknown);
  keep = classes.keptOneByte | (leads & ~nothing);
  return true;
}

} // namespace

namespace avx2 {

// A block of one byte a character: the one-byte characters upper-cased or
// not, a table byte in place of each lead, and then the bytes that give
// nothing (trails, dropped characters) squeezed out. A block with a pair
// that needs its own rule is left to the scalar loop.
QORVANE_BLOCKS std::size_t PutByteCode(const ByteCodeRule& rule,
                                       std::string_view text, std::size_t pos,
                                       std::size_t until, char*& out,
                                       const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const char* const* rows = rule.rows.data();
  alignas(32) unsigned char block[64];
  while (pos + 64 <= until && pos + 64 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    const BlockClasses classes = ClassifyBlock(rule, p, block);
    // One load a pair.
    for (std::uint64_t m = classes.leads; m != 0; m = _blsr_u64(m)) {
      const unsigned i = static_cast<unsigned>(_tzcnt_u64(m));
      block[i] = static_cast<unsigned char>(rows[p[i]][p[i + 1] - kFirstTrail]);
    }
    std::uint64_t keep;
    if (!KeepOfBlock(rule, block, classes, keep)) {
      pos = PutByteCodeScalar(rule, text, pos, pos + 64, out, stop);
      continue;
    }
    out = Compact(block, keep, out);
    pos += 64 + (classes.leads >> 63);
  }
  return pos;
}

// PutByteCode with phrases: each pair's table byte and its verdict
// of the pair filter, where a pair follows it, in one pass over the leads;
// then, as on AVX-512, the filter over three characters and the matcher
// for those that pass, in order, the codes before each stored first.
QORVANE_BLOCKS std::size_t
PutMatchedByteCode(const ByteCodeRule& rule, const PairMatcher& matcher,
                   std::string_view text, std::size_t pos, std::size_t until,
                   char*& out, const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const char* const* rows = rule.rows.data();
  alignas(32) unsigned char block[64];
  // The phrase filters read up to the fourth pair after a lead at 63.
  while (pos + 64 <= until && pos + 69 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    const BlockClasses classes = ClassifyBlock(rule, p, block);
    const std::uint64_t leads = classes.leads;
    // Each pair's table byte, and its filter key where a pair follows it;
    // the keys are then probed eight at a time.
    alignas(32) std::uint32_t keys[40];
    alignas(32) std::int32_t follows[40]; // -1 where a pair follows
    unsigned char places[40];
    unsigned count = 0;
    for (std::uint64_t m = leads; m != 0; m = _blsr_u64(m), ++count) {
      const unsigned i = static_cast<unsigned>(_tzcnt_u64(m));
      const unsigned c = p[i], d = p[i + 1], e = p[i + 2], f = p[i + 3];
      block[i] = static_cast<unsigned char>(rows[c][d - kFirstTrail]);
      keys[count] = PairFilterKey(PairFlatIndex(c, d), PairFlatIndex(e, f));
      follows[count] = -std::int32_t((e - 0x81u < 0x7Eu) & (f >= 0x40));
      places[count] = static_cast<unsigned char>(i);
    }
    std::uint64_t passed = 0; // by place
    for (unsigned k = 0; k < count; k += 8) {
      const unsigned lanes = std::min(8u, count - k);
      const __m256i inLanes =
          _mm256_cmpgt_epi32(_mm256_set1_epi32(int(lanes)),
                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      const __m256i mask = _mm256_and_si256(
          inLanes,
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(follows + k)));
      const __m256i h = _mm256_mullo_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + k)),
          _mm256_set1_epi32(int(kPairFilterHash)));
      const __m256i word = _mm256_add_epi32(
          _mm256_srli_epi32(h, 32 - kPairFilterWordBits), _mm256_set1_epi32(1));
      const __m256i one = _mm256_set1_epi32(1), low5 = _mm256_set1_epi32(31);
      const __m256i bits = _mm256_or_si256(
          _mm256_or_si256(
              _mm256_sllv_epi32(
                  one, _mm256_and_si256(_mm256_srli_epi32(h, 14), low5)),
              _mm256_sllv_epi32(
                  one, _mm256_and_si256(_mm256_srli_epi32(h, 9), low5))),
          _mm256_sllv_epi32(one,
                            _mm256_and_si256(_mm256_srli_epi32(h, 4), low5)));
      const __m256i words = _mm256_mask_i32gather_epi32(
          _mm256_setzero_si256(),
          reinterpret_cast<const int*>(matcher.filter.data()), word, mask, 4);
      auto pass = static_cast<unsigned>(
          _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(
              mask, _mm256_cmpeq_epi32(_mm256_and_si256(words, bits), bits)))));
      for (; pass != 0; pass &= pass - 1)
        passed |= std::uint64_t(1) << places[k + _tzcnt_u32(pass)];
    }
    std::uint64_t keep;
    if (!KeepOfBlock(rule, block, classes, keep)) {
      pos = PutMatchedByteCodeScalar(rule, matcher, text, pos, pos + 64, out,
                                     stop);
      continue;
    }
    std::size_t taken = 0; // the bytes from the block's start a phrase took
    for (std::uint64_t m = passed; m != 0; m = _blsr_u64(m)) {
      const unsigned i = static_cast<unsigned>(_tzcnt_u64(m));
      if (i < taken || !MayStartPhraseAt(matcher.triples, p + i))
        continue;
      const std::uint64_t before = _bzhi_u64(keep, i);
      out = Compact(block, before, out);
      keep &= ~before;
      if (const std::size_t length =
              matcher.match(matcher.context, text, pos + i, out)) {
        out += length / 2;
        taken = i + length;
        keep &=
            taken >= 64 ? 0 : ~_bzhi_u64(~std::uint64_t{0}, unsigned(taken));
      }
    }
    out = Compact(block, keep, out);
    pos += std::max<std::size_t>(64 + (leads >> 63), taken);
  }
  return pos;
}

// A block of whole syllables: the kept one-byte characters packed once,
// then for each pair in turn the packed characters before it and its
// syllable. A block with a trail 0xFF is left to the scalar loop.
QORVANE_BLOCKS std::size_t PutSyllableCode(std::string_view text,
                                           std::int32_t options,
                                           std::size_t pos, std::size_t until,
                                           char*& out, const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const bool keepAll = options & pcKeepAll;
  alignas(32) unsigned char block[64];
  alignas(32) unsigned char packed[128];
  while (pos + 64 <= until && pos + 64 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const std::uint64_t leads = LeadBytes(lo, hi, p[64]);
    const __m256i ff = _mm256_set1_epi8(-1);
    const std::uint64_t trailFF =
        (Mask(_mm256_cmpeq_epi8(lo, ff), _mm256_cmpeq_epi8(hi, ff)) &
         leads << 1) |
        (leads >> 63 & std::uint64_t(p[64] == 0xFF));
    if (trailFF != 0) {
      pos = PutSyllableCodeScalar(text, options, pos, pos + 64, out, stop);
      continue;
    }
    lo = Upper(lo);
    hi = Upper(hi);
    const std::uint64_t oneByte = ~leads & ~(leads << 1);
    const std::uint64_t kept =
        oneByte & (keepAll ? ~std::uint64_t{0} : Mask(Alnum(lo), Alnum(hi)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(block), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(block + 32), hi);
    Compact(block, kept, reinterpret_cast<char*>(packed));
    char* o = out;
    std::size_t done = 0; // packed bytes written
    for (std::uint64_t m = leads; m != 0; m = _blsr_u64(m)) {
      const unsigned i = static_cast<unsigned>(_tzcnt_u64(m));
      const std::size_t before = _mm_popcnt_u64(_bzhi_u64(kept, i));
      if (before != done) { // most pairs follow a pair
        CopyShort(o, packed + done, before - done);
        o += before - done;
        done = before;
      }
      o = PutSyllablePair<false>(p[i], p[i + 1], options, o);
    }
    const std::size_t all = _mm_popcnt_u64(kept);
    CopyShort(o, packed + done, all - done);
    out = o + (all - done);
    pos += 64 + (leads >> 63);
  }
  return pos;
}

// A block of UTF-8 with ASCII and three-byte characters only: the ASCII as
// it is, the table's code in place of each three-byte lead, and then the
// continuation bytes and the characters without a code squeezed out. The
// text is valid UTF-8, so each lead is followed by its two continuations,
// the last of which may lie up to two bytes past the block.
QORVANE_BLOCKS const unsigned char* PutUtf8Initials(const unsigned char* p,
                                                    const unsigned char* end,
                                                    const CodePointCodes& codes,
                                                    char*& out) {
  alignas(32) unsigned char block[64];
  while (end - p >= 66) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const std::uint64_t high = Mask(lo, hi);
    const __m256i f0 = _mm256_set1_epi8(char(0xF0)),
                  c0 = _mm256_set1_epi8(char(0xC0));
    const std::uint64_t leads =
        Mask(_mm256_cmpeq_epi8(_mm256_and_si256(lo, f0),
                               _mm256_set1_epi8(char(0xE0))),
             _mm256_cmpeq_epi8(_mm256_and_si256(hi, f0),
                               _mm256_set1_epi8(char(0xE0))));
    const std::uint64_t continuations =
        Mask(_mm256_cmpeq_epi8(_mm256_and_si256(lo, c0),
                               _mm256_set1_epi8(char(0x80))),
             _mm256_cmpeq_epi8(_mm256_and_si256(hi, c0),
                               _mm256_set1_epi8(char(0x80))));
    if ((high & ~(leads | continuations)) != 0)
      break; // a two- or four-byte character
    _mm256_store_si256(reinterpret_cast<__m256i*>(block), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(block + 32), hi);
    for (std::uint64_t m = leads; m != 0; m = _blsr_u64(m)) {
      const unsigned i = static_cast<unsigned>(_tzcnt_u64(m));
      block[i] = codes[(p[i] & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 |
                       (p[i + 2] & 0x3F)];
    }
    const __m256i codeLo =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i codeHi =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(block + 32));
    if ((Equal(codeLo, codeHi, char(kCodePointByRule)) & leads) != 0)
      break;
    const std::uint64_t none =
        Equal(codeLo, codeHi, char(kCodePointNone)) & leads;
    out = Compact(block, ~high | (leads & ~none), out);
    p += 64 + (leads >> 63 ? 2 : leads >> 62 & 1);
  }
  return p;
}

} // namespace avx2
} // namespace qorvane

#endif
