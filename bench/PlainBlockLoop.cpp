#include "bench/PlainBlockLoop.h"

#include "initials/ConvertPath.h"
#include "pinyin/CodeLoopKernels.h" // LeadsOfRuns
#include "pinyin/PairTables.h"
#include <qorvane/Convert.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QORVANE_PLAIN_LOOP 1
#else
#define QORVANE_PLAIN_LOOP 0
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qorvane::bench {
namespace {

// What a byte gives with the byte after it: for a lead before a trail,
// Convert's entry of the pair; for any other byte, the byte itself (Convert
// keeps every one-byte character as typed). Trails are dropped by the
// block's mask, whatever they give here.
std::vector<unsigned char> BuildPairTable() {
  std::vector<unsigned char> table(1 << 16);
  for (unsigned lead = 0; lead < 256; ++lead)
    for (unsigned next = 0; next < 256; ++next)
      table[lead << 8 | next] =
          lead >= 0x81 && lead <= 0xFE && next >= 0x40
              ? static_cast<unsigned char>(ConvertPairEntry(
                    static_cast<unsigned char>(lead),
                    static_cast<unsigned char>(next)))
              : static_cast<unsigned char>(lead);
  return table;
}

// For each mask of 8 bytes, the indexes of its set bits in order.
std::array<std::uint64_t, 256> BuildShuffles() {
  std::array<std::uint64_t, 256> shuffles{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::uint64_t indexes = 0;
    int n = 0;
    for (unsigned i = 0; i < 8; ++i)
      if (mask >> i & 1)
        indexes |= std::uint64_t(i) << (8 * n++);
    shuffles[mask] = indexes;
  }
  return shuffles;
}

} // namespace

#if QORVANE_PLAIN_LOOP

#define QORVANE_PLAIN __attribute__((target("avx2,popcnt")))

bool PlainBlockLoopSupported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

QORVANE_PLAIN std::string PlainBlockInitials(std::string_view gbk) {
  static const std::vector<unsigned char> table = BuildPairTable();
  static const std::array<std::uint64_t, 256> shuffles = BuildShuffles();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  const std::size_t size = gbk.size();
  std::string code(size + 32, '\0');
  char* out = code.data();
  std::size_t pos = 0;
  const __m256i kTrailLow = _mm256_set1_epi8(0x40);
  const __m256i kNothing = _mm256_set1_epi8(kPairNothing);
  const __m256i kSlow = _mm256_set1_epi8(kPairSlow);
  const __m256i kUnknown = _mm256_set1_epi8(kPairUnknown);
  alignas(32) unsigned char block[32];
  // The byte after the block is read as the last byte's trail.
  while (pos + 33 <= size) {
    const unsigned char* const p = bytes + pos;
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // 0x81-0xFE, as signed bytes -127 to -2.
    const __m256i mayLead =
        _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(-128)),
                         _mm256_cmpgt_epi8(_mm256_set1_epi8(-1), x));
    const __m256i mayTrail =
        _mm256_cmpeq_epi8(_mm256_max_epu8(x, kTrailLow), x);
    const auto trailBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(mayTrail));
    const std::uint32_t beforeTrail =
        trailBits >> 1 | std::uint32_t(p[32] >= 0x40) << 31;
    const auto leads = static_cast<std::uint32_t>(LeadsOfRuns(
        static_cast<std::uint32_t>(_mm256_movemask_epi8(mayLead)) &
        beforeTrail));
    // Every byte's lookup, the pair's entry at each lead, no branch; the
    // bytes gathered into words in registers, so that the vector is not
    // loaded from 32 byte stores just made.
    std::uint64_t words[4];
    for (int k = 0; k < 4; ++k) {
      std::uint64_t word = 0;
      for (int i = 0; i < 8; ++i)
        word |= std::uint64_t(table[unsigned(p[8 * k + i]) << 8 |
                                    p[8 * k + i + 1]])
                << (8 * i);
      words[k] = word;
    }
    const __m256i codes = _mm256_set_epi64x(
        static_cast<long long>(words[3]), static_cast<long long>(words[2]),
        static_cast<long long>(words[1]), static_cast<long long>(words[0]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(block), codes);
    const auto slow = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(codes, kSlow)));
    const std::size_t taken = 32 + (leads >> 31);
    if ((slow & leads) != 0) { // ⑩ and its like: Convert codes each alone
      code.resize(out - code.data());
      AppendInitials(gbk.substr(pos, taken), code);
      const std::size_t written = code.size();
      code.resize(written + (size - pos) + 32);
      out = code.data() + written;
      pos += taken;
      continue;
    }
    // Convert gives nothing for a pair without a reading either.
    const auto nothing = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(codes, kNothing),
                        _mm256_cmpeq_epi8(codes, kUnknown))));
    const std::uint32_t keep = ~(leads << 1) & ~(nothing & leads);
    for (int k = 0; k < 4; ++k) {
      const unsigned bits = keep >> (8 * k) & 0xFF;
      const __m128i chunk =
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block + 8 * k));
      const __m128i packed = _mm_shuffle_epi8(
          chunk, _mm_cvtsi64_si128(static_cast<long long>(shuffles[bits])));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
      out += _mm_popcnt_u32(bits);
    }
    pos += taken;
  }
  code.resize(out - code.data());
  AppendInitials(gbk.substr(pos), code);
  return code;
}

#else

bool PlainBlockLoopSupported() { return false; }
std::string PlainBlockInitials(std::string_view gbk) {
  return ConvertToInitials(gbk);
}

#endif

} // namespace qorvane::bench
