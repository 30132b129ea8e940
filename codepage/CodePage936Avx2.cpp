// The code page's block loops on AVX2 and BMI: UTF-8 validated 32 bytes at
// a time, runs of ASCII copied whole, and GBK decoded 64 bytes at a time.
// Built for any x86-64 CPU; the loops run only where CodePage936.cpp has
// found the instructions.

#include "codepage/CodePageKernels.h"

#if QORVANE_X86_64_LOOPS

#include <immintrin.h>

#include <cstring>

namespace qorvane {
namespace {

#define QORVANE_AVX2 __attribute__((target("avx2")))

// Valid UTF-8 in 32-byte blocks, after Keiser and Lemire ("Validating
// UTF-8 in less than one instruction per byte", 2021): three nibble
// lookups give, for each pair of neighbouring bytes, the set of errors
// that pair could be part of; their AND is empty unless the pair is bad,
// but for the continuations that a 3- or 4-byte lead needs further on,
// which are checked from the bytes two and three back.
constexpr std::uint8_t kTooShort = 1 << 0, kTooLong = 1 << 1,
                       kOverlong3 = 1 << 2, kTooLarge = 1 << 3,
                       kSurrogate = 1 << 4, kOverlong2 = 1 << 5,
                       kTooLarge1000 = 1 << 6, kOverlong4 = 1 << 6,
                       kTwoConts = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

QORVANE_AVX2 inline __m256i
Table16(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
        std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7,
        std::uint8_t b8, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11,
        std::uint8_t b12, std::uint8_t b13, std::uint8_t b14,
        std::uint8_t b15) {
  return _mm256_setr_epi8(
      char(b0), char(b1), char(b2), char(b3), char(b4), char(b5), char(b6),
      char(b7), char(b8), char(b9), char(b10), char(b11), char(b12), char(b13),
      char(b14), char(b15), char(b0), char(b1), char(b2), char(b3), char(b4),
      char(b5), char(b6), char(b7), char(b8), char(b9), char(b10), char(b11),
      char(b12), char(b13), char(b14), char(b15));
}

// The block before input shifted in by n bytes.
template <int N>
QORVANE_AVX2 inline __m256i Previous(__m256i input, __m256i before) {
  return _mm256_alignr_epi8(
      input, _mm256_permute2x128_si256(before, input, 0x21), 16 - N);
}

QORVANE_AVX2 inline __m256i HighNibbles(__m256i x) {
  return _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0F));
}

QORVANE_AVX2 inline __m256i BlockErrors(__m256i input, __m256i before) {
  const __m256i byte1High = Table16(
      kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
      kTooLong, kTwoConts, kTwoConts, kTwoConts, kTwoConts,
      kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
      kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
  constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
  const __m256i byte1Low = Table16(
      kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2,
      kCarry, kCarry, kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge,
      kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge);
  constexpr std::uint8_t kCont = kTooLong | kOverlong2 | kTwoConts;
  const __m256i byte2High = Table16(
      kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
      kTooShort, kTooShort, kCont | kOverlong3 | kTooLarge1000 | kOverlong4,
      kCont | kOverlong3 | kTooLarge, kCont | kSurrogate | kTooLarge,
      kCont | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort,
      kTooShort);
  const __m256i prev1 = Previous<1>(input, before);
  const __m256i special = _mm256_and_si256(
      _mm256_and_si256(
          _mm256_shuffle_epi8(byte1High, HighNibbles(prev1)),
          _mm256_shuffle_epi8(byte1Low,
                              _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(byte2High, HighNibbles(input)));
  // Where a byte must be the second or third continuation of a 3- or
  // 4-byte lead; there kTwoConts (bit 7) is expected, and nowhere else.
  const __m256i third =
      _mm256_subs_epu8(Previous<2>(input, before), _mm256_set1_epi8(0x60));
  const __m256i fourth =
      _mm256_subs_epu8(Previous<3>(input, before), _mm256_set1_epi8(0x70));
  const __m256i must23 = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                          _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(must23, special);
}

QORVANE_AVX2 inline bool AllAscii(const unsigned char* p) {
  return _mm256_movemask_epi8(
             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))) == 0;
}

QORVANE_AVX2 inline void Copy32(char* out, const unsigned char* p) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

QORVANE_AVX2 inline std::uint64_t Mask64(__m256i lo, __m256i hi) {
  return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(lo))) |
         std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hi))) << 32;
}

QORVANE_AVX2 inline std::uint64_t Equal64(__m256i lo, __m256i hi, char byte) {
  const __m256i v = _mm256_set1_epi8(byte);
  return Mask64(_mm256_cmpeq_epi8(lo, v), _mm256_cmpeq_epi8(hi, v));
}

// Copies the n ASCII bytes (at most 64) at from to out as whole 32-byte
// stores; reads and writes up to 64 bytes.
QORVANE_AVX2 inline void CopyAscii(char* out, const unsigned char* from,
                                   std::size_t n) {
  _mm256_storeu_si256(
      reinterpret_cast<__m256i*>(out),
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  if (n > 32) [[unlikely]]
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + 32),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32)));
}

// Decodes the 64 bytes of GBK at p to out when they are plain: ASCII and
// pairs of a lead 0x81-0xFE and a trail 0x40-0xFE, with no 0x80, 0xFF or
// 0x7F anywhere (which the scalar loop takes care of). The ASCII between
// two pairs is copied whole, and each pair is its table entry's 4-byte
// store. Returns the bytes taken (65 when the last pair ends past the
// block), or 0 for a block that is not plain. Reads 96 bytes from p and
// writes up to 64 beyond what it decodes.
__attribute__((target("avx2,bmi"))) inline std::size_t
PutUtf8Block(const unsigned char* p, const PackedUtf8* decode, char*& out) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const std::uint64_t high = Mask64(lo, hi);
  if (high == 0) { // all ASCII
    CopyAscii(out, p, 64);
    out += 64;
    return 64;
  }
  if ((Equal64(lo, hi, char(0x80)) | Equal64(lo, hi, char(0xFF)) |
       Equal64(lo, hi, 0x7F)) != 0)
    return 0;
  // Every high byte is now 0x81-0xFE and takes the byte after it as its
  // trail, so each run of them pairs off from its start: the leads are
  // every other byte of a run from its first. Adding a run's first bit to
  // the run clears it, which picks out the runs that start at even and at
  // odd places.
  constexpr std::uint64_t kEven = 0x5555555555555555;
  const std::uint64_t firsts = high & ~(high << 1);
  const std::uint64_t evenRuns = high & ~(high + (firsts & kEven));
  const std::uint64_t oddRuns = high & ~(high + (firsts & ~kEven));
  const std::uint64_t leads = (evenRuns & kEven) | (oddRuns & ~kEven);
  // The lead that ends a run of odd length takes the ASCII byte after it,
  // which must be 0x40 or up (0x7F is out already); else it stands alone.
  // The block's last lead takes the byte after the block, which must be a
  // trail as the scalar loop has it.
  const __m256i floor = _mm256_set1_epi8(0x40);
  const std::uint64_t mayTrail =
      Mask64(_mm256_cmpeq_epi8(_mm256_max_epu8(lo, floor), lo),
             _mm256_cmpeq_epi8(_mm256_max_epu8(hi, floor), hi));
  if (((leads << 1) & ~mayTrail) != 0 ||
      ((leads >> 63) != 0 && (p[64] < 0x40 || p[64] == 0x7F || p[64] == 0xFF)))
    return 0;
  char* o = out;
  std::size_t from = 0;
  for (std::uint64_t m = leads; m != 0; m = _blsr_u64(m)) {
    const std::size_t i = _tzcnt_u64(m);
    CopyAscii(o, p + from, i - from);
    o += i - from;
    const PackedUtf8 packed = decode[p[i] << 8 | p[i + 1]];
    std::memcpy(o, &packed, 4);
    o += PackedLength(packed);
    from = i + 2;
  }
  if (from < 64) {
    CopyAscii(o, p + from, 64 - from);
    o += 64 - from;
  }
  out = o;
  return from > 64 ? from : 64;
}

} // namespace

namespace avx2 {

QORVANE_AVX2 bool IsValidUtf8(std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  __m256i before = _mm256_setzero_si256(), errors = _mm256_setzero_si256();
  std::size_t pos = 0;
  for (; pos + 32 <= size; pos += 32) {
    const __m256i input =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + pos));
    errors = _mm256_or_si256(errors, BlockErrors(input, before));
    before = input;
  }
  // The rest, padded with ASCII NULs, which also shows a sequence cut
  // short at the end.
  alignas(32) unsigned char last[32] = {};
  if (pos < size) // an empty text may have no bytes to copy from
    std::memcpy(last, p + pos, size - pos);
  const __m256i input =
      _mm256_load_si256(reinterpret_cast<const __m256i*>(last));
  errors = _mm256_or_si256(errors, BlockErrors(input, before));
  return _mm256_testz_si256(errors, errors);
}

QORVANE_AVX2 const unsigned char* PutGbk(const unsigned char* p,
                                         const unsigned char* until,
                                         const std::uint16_t* encode,
                                         char*& out) {
  while (p < until) {
    if (*p >= 0x80) {
      p = PutGbkOf(p, encode, out);
      continue;
    }
    // ASCII: whole runs of 32 bytes, then a byte.
    while (until - p >= 32 && AllAscii(p)) {
      Copy32(out, p);
      p += 32, out += 32;
    }
    if (p < until && *p < 0x80)
      *out++ = static_cast<char>(*p++);
  }
  return p;
}

QORVANE_AVX2 const unsigned char*
PutUtf8(const unsigned char* p, const unsigned char* until,
        const unsigned char* end, const PackedUtf8* decode, char*& out) {
  // Blocks while a whole one and the 32 bytes after it are there, then the
  // scalar loop; a block that is not plain goes to the scalar loop too.
  while (until - p >= 64 && end - p >= 96) {
    const std::size_t taken = PutUtf8Block(p, decode, out);
    if (taken != 0) {
      p += taken;
      continue;
    }
    p = PutUtf8Scalar(p, p + 64, end, decode, out);
  }
  return PutUtf8Scalar(p, until, end, decode, out);
}

} // namespace avx2
} // namespace qorvane

#endif
