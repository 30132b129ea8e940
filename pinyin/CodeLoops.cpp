#include "CodeLoops.h"

#include "CellTable.h"
#include "GbkChar.h"
#include "PairCode.h"
#include "PairTables.h"
#include "SyllableTable.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QORVANE_HAVE_BLOCKS 1
#include <immintrin.h>
#else
#define QORVANE_HAVE_BLOCKS 0
#endif

namespace qorvane {
namespace {

constexpr OneByteTable BuildOneByte(bool upperCase, bool keepAll) {
  OneByteTable table{};
  for (unsigned c = 0; c < 256; ++c) {
    const auto byte = static_cast<char>(c);
    table[c] = {upperCase ? detail::ToUpper(byte) : byte,
                keepAll || detail::IsAsciiAlnum(static_cast<unsigned char>(c))};
  }
  return table;
}

} // namespace

constinit const OneByteTable kOneByteUpperKept = BuildOneByte(true, true);
constinit const OneByteTable kOneByteUpperAlnum = BuildOneByte(true, false);
constinit const OneByteTable kOneByteAsTyped = BuildOneByte(false, true);

namespace {

#if QORVANE_HAVE_BLOCKS

// The block loops. A block is the 64 bytes from a character's start; the
// byte after it is read too, since a lead byte at the end takes it as its
// trail, and the next block then starts one byte later.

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

// Every other bit of each run of set bits, from the run's first. Adding a
// run's first bit to the run clears it (the carry runs off its end), which
// picks out the runs that start at even and at odd positions without a
// loop.
inline std::uint64_t LeadsOfRuns(std::uint64_t starts) {
  constexpr std::uint64_t kEven = 0x5555555555555555;
  const std::uint64_t firsts = starts & ~(starts << 1);
  const std::uint64_t evenRuns = starts & ~(starts + (firsts & kEven));
  const std::uint64_t oddRuns = starts & ~(starts + (firsts & ~kEven));
  return (evenRuns & kEven) | (oddRuns & ~kEven);
}

// The lead bytes of the block at p. A lead candidate before a byte 0x40 or
// above starts a pair unless it is itself the trail of the one before, so
// in each run of such candidates every other byte is a lead, from the
// run's first.
QORVANE_BLOCKS inline std::uint64_t LeadBytes(__m256i lo, __m256i hi,
                                              unsigned char next) {
  const std::uint64_t mayTrail = Mask(MayTrail(lo), MayTrail(hi));
  const std::uint64_t beforeTrail =
      mayTrail >> 1 | std::uint64_t(next >= 0x40) << 63;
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
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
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

// A block of one byte a character: the one-byte characters upper-cased or
// not, a table byte in place of each lead, and then the bytes that give
// nothing (trails, dropped characters) squeezed out. A block with a pair
// that needs its own rule is left to the scalar loop.
QORVANE_BLOCKS std::size_t PutByteCodeBlocks(const ByteCodeRule& rule,
                                             std::string_view text,
                                             std::size_t pos,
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

// PutByteCodeBlocks with phrases: each pair's table byte and its verdict
// of the pair filter, where a pair follows it, in one pass over the leads;
// then, as on AVX-512, the filter over three characters and the matcher
// for those that pass, in order, the codes before each stored first.
QORVANE_BLOCKS std::size_t PutMatchedByteCodeBlocks(
    const ByteCodeRule& rule, const PairMatcher& matcher, std::string_view text,
    std::size_t pos, std::size_t until, char*& out, const char* stop) {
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
      const __m256i inLanes = _mm256_cmpgt_epi32(
          _mm256_set1_epi32(int(lanes)),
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
          _mm256_setzero_si256(), reinterpret_cast<const int*>(matcher.filter.data()),
          word, mask, 4);
      auto pass = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(
          _mm256_and_si256(mask, _mm256_cmpeq_epi32(
                                     _mm256_and_si256(words, bits), bits)))));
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
        keep &= taken >= 64 ? 0 : ~_bzhi_u64(~std::uint64_t{0}, unsigned(taken));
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
QORVANE_BLOCKS std::size_t PutSyllableCodeBlocks(std::string_view text,
                                                 std::int32_t options,
                                                 std::size_t pos,
                                                 std::size_t until,
                                                 char*& out,
                                                 const char* stop) {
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

// The same block on AVX-512, all in registers: the lead and trail bytes of
// the pairs packed in order, their table bytes gathered sixteen at a time
// from the flat rows, put back at the leads, and what gives nothing packed
// out of the block as it is stored.
// GCC 12 takes the undefined upper lanes that some AVX-512 intrinsics start
// from for uninitialized values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define QORVANE_WIDE_BLOCKS                                                    \
  __attribute__((target(                                                       \
      "avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

QORVANE_WIDE_BLOCKS inline __mmask64 InRange512(__m512i x, char first,
                                                char last) {
  return _mm512_cmpge_epu8_mask(x, _mm512_set1_epi8(first)) &
         _mm512_cmple_epu8_mask(x, _mm512_set1_epi8(last));
}

// The bytes of table at the 32-bit indexes of lanes, in the low bytes of a
// 128-bit result (0 in the other lanes); table has 3 bytes after its last
// index. A gather costs as much with no lane as with sixteen, and a block
// of ASCII alone (a line of an English message) has no pair.
QORVANE_WIDE_BLOCKS inline __m128i GatherBytes(const void* table, __m512i index,
                                               __mmask16 lanes) {
  if (lanes == 0)
    return _mm_setzero_si128();
  return _mm512_cvtepi32_epi8(_mm512_mask_i32gather_epi32(
      _mm512_setzero_si512(), lanes, index, table, 1));
}

// The same at the first count (at most 16) of the indexes.
QORVANE_WIDE_BLOCKS inline __m128i GatherBytes(const void* table, __m512i index,
                                               unsigned count) {
  return GatherBytes(table, index,
                     static_cast<__mmask16>(_bzhi_u32(0xFFFF, count)));
}

// The flat indexes of sixteen pairs, row * 192 + trail - 0x40.
QORVANE_WIDE_BLOCKS inline __m512i FlatIndexes(__m128i leadBytes,
                                               __m128i trailBytes) {
  const __m512i row = _mm512_sub_epi32(_mm512_cvtepu8_epi32(leadBytes),
                                       _mm512_set1_epi32(kFirstLead));
  return _mm512_add_epi32(
      _mm512_add_epi32(_mm512_slli_epi32(row, 7), _mm512_slli_epi32(row, 6)),
      _mm512_sub_epi32(_mm512_cvtepu8_epi32(trailBytes),
                       _mm512_set1_epi32(kFirstTrail)));
}

// The leads of a block on AVX-512, as in LeadBytes: a lead candidate
// before a byte 0x40 or up (next holds the bytes one on), and every other
// one of a run of them from its first, the bytes of carry aside.
QORVANE_WIDE_BLOCKS inline std::uint64_t WideLeads(__m512i raw, __m512i next,
                                                   std::uint64_t carry) {
  const std::uint64_t mayLead =
      _mm512_cmpge_epu8_mask(raw, _mm512_set1_epi8(char(0x81))) &
      _mm512_cmple_epu8_mask(raw, _mm512_set1_epi8(char(0xFE)));
  const std::uint64_t beforeTrail =
      _mm512_cmpge_epu8_mask(next, _mm512_set1_epi8(0x40));
  return LeadsOfRuns(mayLead & beforeTrail & ~carry);
}

// After the scalar loop has coded a block of the fixed step up to end:
// false where it stopped at the limit, else the next block's pos and the
// trail it carries.
inline bool StepAfterScalar(std::size_t end, std::size_t& pos,
                            std::uint64_t& carry) {
  if (end < pos + 64)
    return false;
  carry = end - (pos + 64);
  pos += 64;
  return true;
}

// A block's code on AVX-512 before it is stored: the one-byte characters
// as the rule has them and the table bytes of the pairs at their leads, in
// coded, and the bytes of it to keep.
struct WideCode {
  __m512i coded;
  std::uint64_t keep;
  __m512i indexLo, indexHi; ///< the flat indexes of the pairs in order
  unsigned count;           ///< of pairs, at most 32
};

// A rule's row stretches in registers, loaded once before a loop: each
// table's 128 bytes as the two halves of a two-table permute.
struct WideStretches {
  __m512i firstLast[2], secondLast[2], entry[3][2];
};

QORVANE_WIDE_BLOCKS inline void LoadHalves(const unsigned char* table,
                                           __m512i (&halves)[2]) {
  halves[0] = _mm512_loadu_si512(table);
  halves[1] = _mm512_loadu_si512(table + 64);
}

QORVANE_WIDE_BLOCKS inline WideStretches
LoadStretches(const RowStretches& stretches) {
  WideStretches wide;
  LoadHalves(stretches.firstLast, wide.firstLast);
  LoadHalves(stretches.secondLast, wide.secondLast);
  for (int i = 0; i < 3; ++i)
    LoadHalves(stretches.entry[i], wide.entry[i]);
  return wide;
}

QORVANE_WIDE_BLOCKS inline __m512i ByRow(const __m512i (&halves)[2],
                                         __m512i row) {
  return _mm512_permutex2var_epi8(halves[0], row, halves[1]);
}

// The entries of the pairs whose lead and trail bytes are in order in
// leadBytes and trailBytes, as their rows' stretches give them: one
// permute a table for 64 pairs, and kStretchLooksUp where the stretch
// leaves the entry to the rows.
QORVANE_WIDE_BLOCKS inline __m512i StretchEntries(const WideStretches& wide,
                                                  __m512i leadBytes,
                                                  __m512i trailBytes) {
  const __m512i row =
      _mm512_sub_epi8(leadBytes, _mm512_set1_epi8(char(kFirstLead)));
  __m512i entry = ByRow(wide.entry[0], row);
  entry = _mm512_mask_mov_epi8(
      entry, _mm512_cmpgt_epu8_mask(trailBytes, ByRow(wide.firstLast, row)),
      ByRow(wide.entry[1], row));
  entry = _mm512_mask_mov_epi8(
      entry, _mm512_cmpgt_epu8_mask(trailBytes, ByRow(wide.secondLast, row)),
      ByRow(wide.entry[2], row));
  return _mm512_mask_sub_epi8(
      entry,
      _mm512_cmpeq_epi8_mask(entry, _mm512_set1_epi8(char(kStretchOffset))),
      trailBytes, _mm512_set1_epi8(char(0x80)));
}

// Makes the code of the block raw, whose bytes one on are next, with the
// given leads and one-byte characters; false for a block with a pair of
// its own rule. Where Stretched the pairs' entries come from the rule's
// stretches, and only those they leave open are gathered from the rows;
// the pairs' flat indexes, which the phrase scan needs, are then made only
// for a gather.
template <bool Stretched>
QORVANE_WIDE_BLOCKS inline bool
CodeWideBlock(const ByteCodeRule& rule, const WideStretches& stretches,
              __m512i raw, __m512i next, std::uint64_t leads,
              std::uint64_t oneByte, WideCode& code) {
  const char* const flat = rule.flat.rows[0].data();
  const __m512i x =
      rule.upperCase ? _mm512_mask_sub_epi8(raw, InRange512(raw, 'a', 'z'),
                                            raw, _mm512_set1_epi8(0x20))
                     : raw;
  const std::uint64_t kept =
      rule.keepAll ? ~std::uint64_t{0}
                   : InRange512(x, '0', '9') | InRange512(x, 'A', 'Z');

  // The pairs in order: at most 32 in a block.
  code.count = static_cast<unsigned>(_mm_popcnt_u64(leads));
  const std::uint64_t inOrder = _bzhi_u64(~std::uint64_t{0}, code.count);
  const __m512i leadBytes = _mm512_maskz_compress_epi8(leads, raw);
  const __m512i trailBytes = _mm512_maskz_compress_epi8(leads, next);
  const __m512i none = _mm512_setzero_si512();
  __m512i codes =
      Stretched ? StretchEntries(stretches, leadBytes, trailBytes) : none;
  const std::uint64_t lookUp = _mm512_testn_epi8_mask(codes, codes) & inOrder;
  code.indexLo = code.indexHi = none;
  if (!Stretched || lookUp != 0) {
    code.indexLo = FlatIndexes(_mm512_castsi512_si128(leadBytes),
                               _mm512_castsi512_si128(trailBytes));
    if (code.count > 16)
      code.indexHi = FlatIndexes(_mm512_extracti32x4_epi32(leadBytes, 1),
                                 _mm512_extracti32x4_epi32(trailBytes, 1));
  }
  if (lookUp != 0) {
    __m512i found = _mm512_castsi128_si512(
        GatherBytes(flat, code.indexLo, static_cast<__mmask16>(lookUp)));
    if (lookUp >> 16)
      found = _mm512_inserti32x4(
          found,
          GatherBytes(flat, code.indexHi, static_cast<__mmask16>(lookUp >> 16)),
          1);
    codes = _mm512_mask_mov_epi8(codes, lookUp, found);
  }
  if ((_mm512_cmpeq_epi8_mask(codes, _mm512_set1_epi8(kPairSlow)) &
       inOrder) != 0) [[unlikely]]
    return false;
  // The other marks without a branch: punctuation has them in most blocks
  // of running text.
  const std::uint64_t unknown =
      _mm512_cmpeq_epi8_mask(codes, _mm512_set1_epi8(kPairUnknown)) & inOrder;
  std::uint64_t nothing =
      _mm512_cmpeq_epi8_mask(codes, _mm512_set1_epi8(kPairNothing)) & inOrder;
  if (rule.unknown == kPairNothing)
    nothing |= unknown;
  else
    codes =
        _mm512_mask_mov_epi8(codes, unknown, _mm512_set1_epi8(rule.unknown));
  code.coded = _mm512_mask_expand_epi8(x, leads, codes);
  code.keep = (oneByte & kept) | (leads & ~_pdep_u64(nothing, leads));
  return true;
}

template <bool Stretched>
QORVANE_WIDE_BLOCKS std::size_t
PutByteCodeWide(const ByteCodeRule& rule, std::string_view text,
                std::size_t pos, std::size_t until, char*& out,
                const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const WideStretches stretches =
      Stretched ? LoadStretches(*rule.stretches) : WideStretches{};
  // Blocks go at a fixed step of 64 bytes, so that the next block's loads
  // never wait on this one's; a pair across the step leaves its trail as
  // the first byte of the next block, which carry marks.
  std::uint64_t carry = 0;
  while (pos + 64 <= until && pos + 64 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    const __m512i raw = _mm512_loadu_si512(p);
    const __m512i next = _mm512_loadu_si512(p + 1);
    const std::uint64_t leads = WideLeads(raw, next, carry);
    WideCode code;
    if (!CodeWideBlock<Stretched>(rule, stretches, raw, next, leads,
                                  ~leads & ~(leads << 1) & ~carry, code))
        [[unlikely]] {
      // The block's characters, from the one after the carried trail.
      const std::size_t end = PutByteCodeScalar(rule, text, pos + carry,
                                                pos + 64, out, stop);
      if (!StepAfterScalar(end, pos, carry))
        return end;
      continue;
    }
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(code.keep, code.coded));
    out += _mm_popcnt_u64(code.keep);
    carry = leads >> 63;
    pos += 64;
  }
  return pos + carry;
}

// The numbers 0 to 63, a byte each.
QORVANE_WIDE_BLOCKS inline __m512i Places() {
  alignas(64) static constexpr std::array<unsigned char, 64> kPlaces = [] {
    std::array<unsigned char, 64> places{};
    for (unsigned i = 0; i < 64; ++i)
      places[i] = static_cast<unsigned char>(i);
    return places;
  }();
  return _mm512_load_si512(kPlaces.data());
}

// A block of whole syllables on AVX-512, at the same fixed step as above:
// the kept one-byte characters packed once, and each pair's piece found
// in two loads by its flat index (a pair without a reading has a piece of
// its code too), so that a pair costs no branch: the packed characters
// before it copied 64 bytes at a time (a branch on the run's length
// mispredicts in mixed text), where the piece then overwrites what is past
// them. A block with a pair of its own rule is left to the scalar loop.
QORVANE_WIDE_BLOCKS std::size_t
PutSyllableCodeWide(std::string_view text, std::int32_t options,
                    std::size_t pos, std::size_t until, char*& out,
                    const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const bool keepAll = options & pcKeepAll;
  const std::uint16_t* const numbers = kPairPieces.rows[0];
  const SyllablePiece* const pieces =
      kPieces[(options & pcMarkUnknown) != 0].data();
  alignas(64) unsigned char packed[128] = {};
  alignas(64) std::uint16_t index[32];
  alignas(64) unsigned char keptBefore[64];
  std::uint64_t carry = 0;
  while (pos + 64 <= until && pos + 64 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    const __m512i raw = _mm512_loadu_si512(p);
    const __m512i next = _mm512_loadu_si512(p + 1);
    const std::uint64_t leads = WideLeads(raw, next, carry);
    const std::uint64_t oneByte = ~leads & ~(leads << 1) & ~carry;
    const __m512i x = _mm512_mask_sub_epi8(raw, InRange512(raw, 'a', 'z'), raw,
                                           _mm512_set1_epi8(0x20));
    const std::uint64_t kept =
        oneByte & (keepAll ? ~std::uint64_t{0}
                           : InRange512(x, '0', '9') | InRange512(x, 'A', 'Z'));
    _mm512_store_si512(packed, _mm512_maskz_compress_epi8(kept, x));
    // How many kept characters come before each pair: in the order of the
    // kept characters and pairs, the place of the k-th pair less k.
    const std::uint64_t pairsAmongKept = _pext_u64(leads, leads | kept);
    _mm512_store_si512(
        keptBefore,
        _mm512_sub_epi8(_mm512_maskz_compress_epi8(pairsAmongKept, Places()),
                        Places()));
    // The pairs' flat indexes in order, row 0xA3 under pcKeepAll its own.
    const __m512i leadBytes = _mm512_maskz_compress_epi8(leads, raw);
    const __m512i trailBytes = _mm512_maskz_compress_epi8(leads, next);
    const __m512i lead16 =
        _mm512_cvtepu8_epi16(_mm512_castsi512_si256(leadBytes));
    __m512i row = _mm512_sub_epi16(lead16, _mm512_set1_epi16(kFirstLead));
    if (keepAll)
      row = _mm512_mask_mov_epi16(
          row, _mm512_cmpeq_epi16_mask(lead16, _mm512_set1_epi16(0xA3)),
          _mm512_set1_epi16(kCellRows));
    _mm512_store_si512(
        index, _mm512_add_epi16(
                   _mm512_mullo_epi16(row, _mm512_set1_epi16(kPairColumns)),
                   _mm512_sub_epi16(
                       _mm512_cvtepu8_epi16(_mm512_castsi512_si256(trailBytes)),
                       _mm512_set1_epi16(kFirstTrail))));
    const unsigned count = static_cast<unsigned>(_mm_popcnt_u64(leads));
    char* o = out;
    std::size_t done = 0;     // packed bytes written
    std::uint64_t byRule = 0; // the pieces or'ed
    if (kept == 0) { // a block of hanzi and punctuation: pieces alone
      for (unsigned k = 0; k < count; ++k) {
        const std::uint64_t piece = PieceWord(pieces[numbers[index[k]]]);
        o = PutPiece(piece, o);
        byRule |= piece;
      }
    } else {
      for (unsigned k = 0; k < count; ++k) {
        const std::size_t before = keptBefore[k];
        _mm512_storeu_si512(o, _mm512_loadu_si512(packed + done));
        o += before - done;
        done = before;
        const std::uint64_t piece = PieceWord(pieces[numbers[index[k]]]);
        o = PutPiece(piece, o);
        byRule |= piece;
      }
    }
    if (PieceByRule(byRule)) [[unlikely]] {
      const std::size_t end = PutSyllableCodeScalar(text, options, pos + carry,
                                                    pos + 64, out, stop);
      if (!StepAfterScalar(end, pos, carry))
        return end;
      continue;
    }
    const std::size_t all = _mm_popcnt_u64(kept);
    _mm512_storeu_si512(o, _mm512_loadu_si512(packed + done));
    out = o + (all - done);
    carry = leads >> 63;
    pos += 64;
  }
  return pos + carry;
}

// The filter's verdict on sixteen pairs of flat indexes, first and second,
// for the lanes of follows: a bit a pair that passes.
QORVANE_WIDE_BLOCKS inline std::uint32_t PassPairs(const PairFilter& filter,
                                                   __m512i first,
                                                   __m512i second,
                                                   __mmask16 follows) {
  const __m512i h = _mm512_mullo_epi32(
      _mm512_or_si512(_mm512_slli_epi32(first, 15), second),
      _mm512_set1_epi32(int(kPairFilterHash)));
  const __m512i word = _mm512_add_epi32(
      _mm512_srli_epi32(h, 32 - kPairFilterWordBits), _mm512_set1_epi32(1));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i low5 = _mm512_set1_epi32(31);
  const __m512i bits = _mm512_or_si512(
      _mm512_or_si512(
          _mm512_sllv_epi32(one,
                            _mm512_and_si512(_mm512_srli_epi32(h, 14), low5)),
          _mm512_sllv_epi32(one,
                            _mm512_and_si512(_mm512_srli_epi32(h, 9), low5))),
      _mm512_sllv_epi32(one, _mm512_and_si512(_mm512_srli_epi32(h, 4), low5)));
  if (follows == 0) // a gather costs the same with no lane
    return 0;
  const __m512i words = _mm512_mask_i32gather_epi32(
      _mm512_setzero_si512(), follows, word, filter.data(), 4);
  return _mm512_mask_cmpeq_epi32_mask(
      follows, _mm512_and_si512(words, bits), bits);
}

// PutByteCodeWide with phrases: the block's pairs that are followed by a
// pair go through the filter sixteen at a time, those that pass through
// the filter over three characters, and each that passes that, in order
// and outside the phrase before, is asked of the matcher once the codes
// before it are stored. A phrase's code takes the place of its
// characters', and one that runs into the next block has the next block
// start after it.
QORVANE_WIDE_BLOCKS std::size_t PutMatchedByteCodeWide(
    const ByteCodeRule& rule, const PairMatcher& matcher, std::string_view text,
    std::size_t pos, std::size_t until, char*& out, const char* stop) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  alignas(64) static constexpr std::array<unsigned char, 64> kPlaces = [] {
    std::array<unsigned char, 64> places{};
    for (unsigned i = 0; i < 64; ++i)
      places[i] = static_cast<unsigned char>(i);
    return places;
  }();
  const __m512i places = _mm512_load_si512(kPlaces.data());
  std::uint64_t carry = 0; // the bytes at the start of the block coded
  // The phrase filters read up to the fourth pair after a lead at 63.
  while (pos + 64 <= until && pos + 69 < text.size() && out < stop) {
    const unsigned char* const p = bytes + pos;
    const __m512i raw = _mm512_loadu_si512(p);
    const __m512i next = _mm512_loadu_si512(p + 1);
    const std::uint64_t leads = WideLeads(raw, next, carry);
    // The filter needs every pair's flat index, which the gathers make.
    WideCode code;
    if (!CodeWideBlock<false>(rule, WideStretches{}, raw, next, leads,
                              ~leads & ~(leads << 1) & ~carry, code))
        [[unlikely]] {
      const std::size_t end = PutMatchedByteCodeScalar(
          rule, matcher, text, pos + _mm_popcnt_u64(carry), pos + 64, out,
          stop);
      if (end < pos + 64) // the limit reached
        return end;
      pos = end;
      carry = 0;
      continue;
    }
    const __m512i coded = code.coded, indexLo = code.indexLo,
                  indexHi = code.indexHi;
    const unsigned count = code.count;
    std::uint64_t keep = code.keep;

    // A pair followed by a pair in the block: the next pair is the next
    // lead, whose index is the next lane's. A last lead at 62 or 63 is
    // followed by the next block's first pair, probed on its own.
    const auto follows =
        static_cast<std::uint32_t>(_pext_u64(leads & (leads >> 2), leads));
    std::uint64_t passed = PassPairs(
        matcher.filter, indexLo, _mm512_alignr_epi32(indexHi, indexLo, 1),
        __mmask16(follows));
    if (count > 16)
      passed |= std::uint64_t(PassPairs(
                    matcher.filter, indexHi,
                    _mm512_alignr_epi32(_mm512_setzero_si512(), indexHi, 1),
                    __mmask16(follows >> 16)))
                << 16;
    if (leads >> 62) {
      const unsigned i = leads >> 63 ? 63 : 62; // leads are two apart
      passed |= std::uint64_t(PairsPassFilter(matcher.filter, p + i))
                << (count - 1);
    }
    // The bytes of this block and the next that a phrase has taken.
    std::size_t taken = 0;
    if (passed != 0) [[unlikely]] {
      alignas(64) unsigned char at[64];
      _mm512_store_si512(at, _mm512_maskz_compress_epi8(leads, places));
      // Then the filter over three characters, without a branch a pair.
      std::uint64_t likely = 0;
      for (std::uint64_t m = passed; m != 0; m = _blsr_u64(m)) {
        const unsigned k = static_cast<unsigned>(_tzcnt_u64(m));
        likely |= std::uint64_t(MayStartPhraseAt(matcher.triples, p + at[k]))
                  << k;
      }
      for (std::uint64_t m = likely; m != 0; m = _blsr_u64(m)) {
        const unsigned i = at[_tzcnt_u64(m)];
        if (i < taken) // inside the phrase before
          continue;
        const std::uint64_t before = _bzhi_u64(keep, i);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(before, coded));
        out += _mm_popcnt_u64(before);
        keep &= ~before;
        if (const std::size_t length =
                matcher.match(matcher.context, text, pos + i, out)) {
          out += length / 2;
          taken = i + length;
          keep &= taken >= 64 ? 0 : ~_bzhi_u64(~std::uint64_t{0}, unsigned(taken));
        }
      }
    }
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, coded));
    out += _mm_popcnt_u64(keep);
    // What the next block starts with that is coded: a phrase's last
    // characters, or a pair's trail.
    const std::size_t skip =
        taken > 64 ? taken - 64 : std::size_t(leads >> 63);
    carry = _bzhi_u64(~std::uint64_t{0}, unsigned(skip));
    pos += 64;
  }
  return pos + std::size_t(_mm_popcnt_u64(carry));
}

// The same on AVX-512: the three bytes of each lead packed in order, the
// code points made sixteen at a time and their codes gathered, put back at
// the leads and packed out with the ASCII as the block is stored. The
// continuation bytes of a character across the end of a block begin the
// next one; they are no lead and no ASCII and so give nothing there.
QORVANE_WIDE_BLOCKS inline __m128i GatherCodePoints(const CodePointCodes& codes,
                                                    __m128i b0, __m128i b1,
                                                    __m128i b2,
                                                    unsigned count) {
  const __m512i point = _mm512_or_si512(
      _mm512_or_si512(
          _mm512_slli_epi32(_mm512_and_si512(_mm512_cvtepu8_epi32(b0),
                                             _mm512_set1_epi32(0x0F)),
                            12),
          _mm512_slli_epi32(_mm512_and_si512(_mm512_cvtepu8_epi32(b1),
                                             _mm512_set1_epi32(0x3F)),
                            6)),
      _mm512_and_si512(_mm512_cvtepu8_epi32(b2), _mm512_set1_epi32(0x3F)));
  return GatherBytes(codes.data(), point, count);
}

QORVANE_WIDE_BLOCKS const unsigned char*
Utf8InitialsWide(const unsigned char* p, const unsigned char* end,
                 const CodePointCodes& codes, char*& out) {
  while (end - p >= 66) {
    const __m512i raw = _mm512_loadu_si512(p);
    const __m512i next = _mm512_loadu_si512(p + 1);
    const __m512i after = _mm512_loadu_si512(p + 2);
    const std::uint64_t ascii = ~_mm512_movepi8_mask(raw);
    const std::uint64_t leads = _mm512_cmpeq_epi8_mask(
        _mm512_and_si512(raw, _mm512_set1_epi8(char(0xF0))),
        _mm512_set1_epi8(char(0xE0)));
    const std::uint64_t continuations = _mm512_cmpeq_epi8_mask(
        _mm512_and_si512(raw, _mm512_set1_epi8(char(0xC0))),
        _mm512_set1_epi8(char(0x80)));
    if ((~ascii & ~(leads | continuations)) != 0)
      break; // a two- or four-byte character
    const unsigned count = static_cast<unsigned>(_mm_popcnt_u64(leads));
    const __m512i b0 = _mm512_maskz_compress_epi8(leads, raw);
    const __m512i b1 = _mm512_maskz_compress_epi8(leads, next);
    const __m512i b2 = _mm512_maskz_compress_epi8(leads, after);
    __m512i found = _mm512_castsi128_si512(GatherCodePoints(
        codes, _mm512_castsi512_si128(b0), _mm512_castsi512_si128(b1),
        _mm512_castsi512_si128(b2), count));
    if (count > 16) // at most 21 leads in 64 bytes
      found = _mm512_inserti32x4(
          found,
          GatherCodePoints(codes, _mm512_extracti32x4_epi32(b0, 1),
                           _mm512_extracti32x4_epi32(b1, 1),
                           _mm512_extracti32x4_epi32(b2, 1), count - 16),
          1);
    const std::uint64_t inOrder = _bzhi_u64(~std::uint64_t{0}, count);
    if ((_mm512_cmpeq_epi8_mask(found, _mm512_set1_epi8(char(kCodePointByRule))) &
         inOrder) != 0)
      break;
    const std::uint64_t none =
        _mm512_cmpeq_epi8_mask(found, _mm512_set1_epi8(char(kCodePointNone))) &
        inOrder;
    const __m512i coded = _mm512_mask_expand_epi8(raw, leads, found);
    const std::uint64_t keep = ascii | (leads & ~_pdep_u64(none, leads));
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, coded));
    out += _mm_popcnt_u64(keep);
    p += 64;
  }
  // Past the continuations of a character that began in the last block.
  while (p < end && (*p & 0xC0) == 0x80)
    ++p;
  return p;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A block of UTF-8 with ASCII and three-byte characters only: the ASCII as
// it is, the table's code in place of each three-byte lead, and then the
// continuation bytes and the characters without a code squeezed out. The
// text is valid UTF-8, so each lead is followed by its two continuations,
// the last of which may lie up to two bytes past the block.
QORVANE_BLOCKS const unsigned char*
Utf8InitialsBlocks(const unsigned char* p, const unsigned char* end,
                   const CodePointCodes& codes, char*& out) {
  alignas(32) unsigned char block[64];
  while (end - p >= 66) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const std::uint64_t high = Mask(lo, hi);
    const __m256i f0 = _mm256_set1_epi8(char(0xF0)), c0 = _mm256_set1_epi8(char(0xC0));
    const std::uint64_t leads =
        Mask(_mm256_cmpeq_epi8(_mm256_and_si256(lo, f0), _mm256_set1_epi8(char(0xE0))),
             _mm256_cmpeq_epi8(_mm256_and_si256(hi, f0), _mm256_set1_epi8(char(0xE0))));
    const std::uint64_t continuations =
        Mask(_mm256_cmpeq_epi8(_mm256_and_si256(lo, c0), _mm256_set1_epi8(char(0x80))),
             _mm256_cmpeq_epi8(_mm256_and_si256(hi, c0), _mm256_set1_epi8(char(0x80))));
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
    const std::uint64_t none = Equal(codeLo, codeHi, char(kCodePointNone)) & leads;
    out = Compact(block, ~high | (leads & ~none), out);
    p += 64 + (leads >> 63 ? 2 : leads >> 62 & 1);
  }
  return p;
}

bool CpuHasBlocks() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

bool CpuHasWideBlocks() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2") && CpuHasBlocks();
}

// A name in one masked load: its pairs checked and their flat indexes made
// eight at a time, and their table bytes loaded one by one, as a gather
// is slower for eight. The loop over a name's characters that this
// replaces mispredicts its end at every name.
QORVANE_WIDE_BLOCKS bool PutNameCodeWide(const FlatPairRows& flat,
                                         std::string_view text, char* out) {
  const std::size_t size = text.size();
  if (size - 2 > 2 * kNamePairs - 2 || size % 2 != 0)
    return false;
  const __m128i bytes = _mm_maskz_loadu_epi8(
      static_cast<__mmask16>(_bzhi_u32(0xFFFF, unsigned(size))), text.data());
  const __m128i row = _mm_sub_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0xFF)),
                                    _mm_set1_epi16(kFirstLead));
  const __m128i column =
      _mm_sub_epi16(_mm_srli_epi16(bytes, 8), _mm_set1_epi16(kFirstTrail));
  const __mmask8 pairs =
      _mm_cmplt_epu16_mask(row, _mm_set1_epi16(kCellRows)) &
      _mm_cmplt_epu16_mask(column, _mm_set1_epi16(kPairColumns));
  const auto places =
      static_cast<__mmask8>(_bzhi_u32(0xFF, unsigned(size / 2)));
  if ((pairs & places) != places)
    return false;
  alignas(16) std::uint16_t index[kNamePairs];
  _mm_store_si128(
      reinterpret_cast<__m128i*>(index),
      _mm_maskz_add_epi16(
          places, _mm_mullo_epi16(row, _mm_set1_epi16(kPairColumns)), column));
  const auto* entries = reinterpret_cast<const unsigned char*>(&flat);
  std::uint64_t code = 0;
  for (std::size_t i = 0; i < kNamePairs; ++i)
    code |= std::uint64_t(entries[index[i]]) << (8 * i);
  std::memcpy(out, &code, kNamePairs);
  // A mark, which has the high bit, asks for the pair's own rule.
  return (code & _bzhi_u64(0x8080808080808080, unsigned(size * 4))) == 0;
}

#else

bool CpuHasBlocks() { return false; }
bool CpuHasWideBlocks() { return false; }

#endif

} // namespace

const unsigned char* PutUtf8InitialsBlocks(CodePath path,
                                           const unsigned char* p,
                                           const unsigned char* end,
                                           const CodePointCodes& codes,
                                           char*& out) {
#if QORVANE_HAVE_BLOCKS
  if (path == CodePath::kWideBlocks && WideBlockPathSupported())
    return Utf8InitialsWide(p, end, codes, out);
  if (path != CodePath::kScalar && BlockPathSupported())
    return Utf8InitialsBlocks(p, end, codes, out);
#else
  (void)path, (void)end, (void)codes, (void)out;
#endif
  return p;
}

bool PutNameCode(CodePath path, const FlatPairRows& flat, std::string_view text,
                 char* out) {
#if QORVANE_HAVE_BLOCKS
  if (path == CodePath::kWideBlocks && WideBlockPathSupported())
    return PutNameCodeWide(flat, text, out);
#else
  (void)path, (void)flat, (void)text, (void)out;
#endif
  return false;
}

bool BlockPathSupported() {
  static const bool supported = CpuHasBlocks();
  return supported;
}

bool WideBlockPathSupported() {
  static const bool supported = CpuHasWideBlocks();
  return supported;
}

CodePath DefaultCodePath() {
  static const CodePath path = [] {
    const char* scalar = std::getenv("QORVANE_SCALAR");
    const bool forced = scalar != nullptr && *scalar != '\0' &&
                        std::string_view(scalar) != "0";
    return forced                    ? CodePath::kScalar
           : WideBlockPathSupported() ? CodePath::kWideBlocks
           : BlockPathSupported()     ? CodePath::kBlocks
                                      : CodePath::kScalar;
  }();
  return path;
}

std::size_t PutByteCode(CodePath path, const ByteCodeRule& rule,
                        std::string_view text, std::size_t pos,
                        std::size_t until, char*& out, std::size_t limit) {
  const char* const stop = out + limit;
#if QORVANE_HAVE_BLOCKS
  // A text shorter than a block (a name) goes straight to the scalar loop.
  if (path == CodePath::kWideBlocks && until - pos > 64 &&
      WideBlockPathSupported())
    pos = rule.stretches != nullptr
              ? PutByteCodeWide<true>(rule, text, pos, until, out, stop)
              : PutByteCodeWide<false>(rule, text, pos, until, out, stop);
  else if (path != CodePath::kScalar && until - pos > 64 &&
           BlockPathSupported())
    pos = PutByteCodeBlocks(rule, text, pos, until, out, stop);
#else
  (void)path;
#endif
  return PutByteCodeScalar(rule, text, pos, until, out, stop);
}

std::size_t PutMatchedByteCode(CodePath path, const ByteCodeRule& rule,
                               const PairMatcher& matcher,
                               std::string_view text, std::size_t pos,
                               std::size_t until, char*& out,
                               std::size_t limit) {
  const char* const stop = out + limit;
#if QORVANE_HAVE_BLOCKS
  if (path == CodePath::kWideBlocks && until - pos > 64 &&
      WideBlockPathSupported())
    pos = PutMatchedByteCodeWide(rule, matcher, text, pos, until, out, stop);
  else if (path != CodePath::kScalar && until - pos > 64 &&
           BlockPathSupported())
    pos = PutMatchedByteCodeBlocks(rule, matcher, text, pos, until, out, stop);
#else
  (void)path;
#endif
  return PutMatchedByteCodeScalar(rule, matcher, text, pos, until, out, stop);
}

std::size_t PutSyllableCode(CodePath path, std::string_view text,
                            std::int32_t options, std::size_t pos,
                            std::size_t until, char*& out, std::size_t limit) {
  const char* const stop = out + limit;
#if QORVANE_HAVE_BLOCKS
  if (path == CodePath::kWideBlocks && until - pos > 64 &&
      WideBlockPathSupported())
    pos = PutSyllableCodeWide(text, options, pos, until, out, stop);
  else if (path != CodePath::kScalar && until - pos > 64 &&
           BlockPathSupported())
    pos = PutSyllableCodeBlocks(text, options, pos, until, out, stop);
#else
  (void)path;
#endif
  return PutSyllableCodeScalar(text, options, pos, until, out, stop);
}

} // namespace qorvane
