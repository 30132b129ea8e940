// The block loops on AVX-512 (BW, VL, VBMI and VBMI2), all in registers:
// the lead and trail bytes of the pairs packed in order, their table bytes
// gathered sixteen at a time from the flat rows (or permuted from a rule's
// row stretches), put back at the leads, and what gives nothing packed out
// of the block as it is stored. Built for any x86-64 CPU; the loops run
// only where CodeLoopChoice.cpp has found the instructions.

#include "pinyin/CodeLoopKernels.h"

#if QORVANE_X86_64_LOOPS

#include <immintrin.h>

#include <array>
#include <cstring>

// GCC 12 takes the undefined upper lanes that some AVX-512 intrinsics start
// from for uninitialized values (which of the two warnings it gives
// depends on the optimization level).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace qorvane {
namespace {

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

// The leads of a block: a lead candidate before a byte 0x40 or up (next
// holds the bytes one on), and every other one of a run of them from its
// first, the bytes of carry aside.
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
  const __m512i x = rule.upperCase
                        ? _mm512_mask_sub_epi8(raw, InRange512(raw, 'a', 'z'),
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
  if ((_mm512_cmpeq_epi8_mask(codes, _mm512_set1_epi8(kPairSlow)) & inOrder) !=
      0) [[unlikely]]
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

// A block of one byte a character, with the pairs' entries from the
// rule's row stretches where Stretched.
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
      const std::size_t end =
          PutByteCodeScalar(rule, text, pos + carry, pos + 64, out, stop);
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

// The filter's verdict on sixteen pairs of flat indexes, first and second,
// for the lanes of follows: a bit a pair that passes.
QORVANE_WIDE_BLOCKS inline std::uint32_t PassPairs(const PairFilter& filter,
                                                   __m512i first,
                                                   __m512i second,
                                                   __mmask16 follows) {
  const __m512i h =
      _mm512_mullo_epi32(_mm512_or_si512(_mm512_slli_epi32(first, 15), second),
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
  return _mm512_mask_cmpeq_epi32_mask(follows, _mm512_and_si512(words, bits),
                                      bits);
}

// The codes of the first count (at most 16) of the three-byte characters
// whose bytes are in order in b0, b1 and b2.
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

} // namespace

namespace avx512 {

// The rows' stretches, where the rule has them, give most pairs' entries
// with no gather.
QORVANE_WIDE_BLOCKS std::size_t PutByteCode(const ByteCodeRule& rule,
                                            std::string_view text,
                                            std::size_t pos, std::size_t until,
                                            char*& out, const char* stop) {
  return rule.stretches != nullptr
             ? PutByteCodeWide<true>(rule, text, pos, until, out, stop)
             : PutByteCodeWide<false>(rule, text, pos, until, out, stop);
}

// A block of whole syllables on AVX-512, at the same fixed step as above:
// the kept one-byte characters packed once, and each pair's piece found
// in two loads by its flat index (a pair without a reading has a piece of
// its code too), so that a pair costs no branch: the packed characters
// before it copied 64 bytes at a time (a branch on the run's length
// mispredicts in mixed text), where the piece then overwrites what is past
// them. A block with a pair of its own rule is left to the scalar loop.
QORVANE_WIDE_BLOCKS std::size_t
PutSyllableCode(std::string_view text, std::int32_t options, std::size_t pos,
                std::size_t until, char*& out, const char* stop) {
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
    if (kept == 0) {          // a block of hanzi and punctuation: pieces alone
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

// PutByteCode with phrases: the block's pairs that are followed by a
// pair go through the filter sixteen at a time, those that pass through
// the filter over three characters, and each that passes that, in order
// and outside the phrase before, is asked of the matcher once the codes
// before it are stored. A phrase's code takes the place of its
// characters', and one that runs into the next block has the next block
// start after it.
QORVANE_WIDE_BLOCKS std::size_t
PutMatchedByteCode(const ByteCodeRule& rule, const PairMatcher& matcher,
                   std::string_view text, std::size_t pos, std::size_t until,
                   char*& out, const char* stop) {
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
    std::uint64_t passed =
        PassPairs(matcher.filter, indexLo,
                  _mm512_alignr_epi32(indexHi, indexLo, 1), __mmask16(follows));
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
          keep &=
              taken >= 64 ? 0 : ~_bzhi_u64(~std::uint64_t{0}, unsigned(taken));
        }
      }
    }
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, coded));
    out += _mm_popcnt_u64(keep);
    // What the next block starts with that is coded: a phrase's last
    // characters, or a pair's trail.
    const std::size_t skip = taken > 64 ? taken - 64 : std::size_t(leads >> 63);
    carry = _bzhi_u64(~std::uint64_t{0}, unsigned(skip));
    pos += 64;
  }
  return pos + std::size_t(_mm_popcnt_u64(carry));
}

// A block of UTF-8 on AVX-512: the three bytes of each lead packed in
// order, the code points made sixteen at a time and their codes gathered,
// put back at the leads and packed out with the ASCII as the block is
// stored. The continuation bytes of a character across the end of a block
// begin the next one; they are no lead and no ASCII and so give nothing
// there.
QORVANE_WIDE_BLOCKS const unsigned char*
PutUtf8Initials(const unsigned char* p, const unsigned char* end,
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
    if ((_mm512_cmpeq_epi8_mask(found,
                                _mm512_set1_epi8(char(kCodePointByRule))) &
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

// A name in one masked load: its pairs checked and their flat indexes made
// eight at a time, and their table bytes loaded one by one, as a gather
// is slower for eight. The loop over a name's characters that this
// replaces mispredicts its end at every name.
QORVANE_WIDE_BLOCKS bool PutNameCode(const FlatPairRows& flat,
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

} // namespace avx512
} // namespace qorvane

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
