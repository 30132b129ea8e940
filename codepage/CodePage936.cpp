#include <qorvane/CodePage936.h>

#include "Cp936Characters.h"
#include "LoopChoice.h"
#include "Utf8Char.h"
#include "Utf8Paths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace qorvane {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A character's UTF-8 form packed for one 4-byte store: the bytes in memory
// order, then their count; kUnassigned marks a code that code page 936
// leaves unassigned (its bytes are those of U+FFFD).
using PackedUtf8 = std::uint32_t;
constexpr PackedUtf8 kUnassigned = 0x80000000;

// The mapping is compiled in (Cp936Table.inc) and spread on first use into
// two tables that the loops index directly (384 KiB).
struct Cp936Tables {
  // The UTF-8 form of each GBK code, by lead * 256 + trail. One-byte codes
  // sit at index byte (0x80 is the euro sign).
  std::vector<PackedUtf8> decode = std::vector<PackedUtf8>(0x10000, 0);
  // The GBK code of each BMP character, "?" where code page 936 lacks it;
  // codes below 0x100 are one byte.
  std::vector<std::uint16_t> encode =
      std::vector<std::uint16_t>(0x10000, '?');
};

PackedUtf8 Pack(char16_t ch) {
  unsigned char bytes[4] = {};
  unsigned length;
  if (ch < 0x80) {
    bytes[0] = static_cast<unsigned char>(ch), length = 1;
  } else if (ch < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | ch >> 6);
    bytes[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    length = 2;
  } else {
    bytes[0] = static_cast<unsigned char>(0xE0 | ch >> 12);
    bytes[1] = static_cast<unsigned char>(0x80 | (ch >> 6 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    length = 3;
  }
  bytes[3] = static_cast<unsigned char>(length);
  PackedUtf8 packed;
  std::memcpy(&packed, bytes, 4);
  return packed;
}

unsigned PackedLength(PackedUtf8 packed) {
  unsigned char bytes[4];
  std::memcpy(bytes, &packed, 4);
  return bytes[3] & 3;
}

constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr std::size_t kTrails = kLastTrail - kFirstTrail + 1; // 0x7F too

// Code page 936 as tools/gen_codepage_table writes it from glibc's iconv.
// The codes that glibc leaves unassigned, the user-defined areas among
// them, are unassigned here too, although Windows maps them to the private
// use area: they decode to U+FFFD and no character encodes to them, as
// they did when the library asked iconv itself.
struct ByteCharacter {
  unsigned char byte;
  char16_t ch; // 0: no character
};
struct Cp936Source {
  // The bytes that are neither ASCII nor a lead byte: 0x80 and 0xFF.
  ByteCharacter bytes[2];
  // The character of each two-byte code, lead by trail, 0 if unassigned.
  char16_t pairs[(kLastLead - kFirstLead + 1) * kTrails];
};

constexpr Cp936Source kCp936 = {
#include "Cp936Table.inc"
};

constexpr std::size_t PairIndex(unsigned lead, unsigned trail) {
  return (lead - kFirstLead) * kTrails + (trail - kFirstTrail);
}

// A throw stops the build: the loops take the bytes below 0x80 as
// themselves and a pair's character as two or three bytes of UTF-8, so the
// table may hold neither ASCII nor surrogates nor U+FFFD in a pair, nor a
// trail of 0x7F.
consteval bool CheckTable() {
  for (const ByteCharacter& b : kCp936.bytes)
    if ((b.byte != 0x80 && b.byte != 0xFF) ||
        (b.ch != 0 && (b.ch < 0x80 || (b.ch >= 0xD800 && b.ch <= 0xDFFF))))
      throw "Cp936Table.inc: bad one-byte code";
  if (kCp936.bytes[0].byte == kCp936.bytes[1].byte)
    throw "Cp936Table.inc: a one-byte code twice";
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char16_t ch = kCp936.pairs[PairIndex(lead, trail)];
      if (ch != 0 && (ch < 0x80 || (ch >= 0xD800 && ch <= 0xDFFF) ||
                      ch == 0xFFFD || trail == 0x7F))
        throw "Cp936Table.inc: bad two-byte code";
    }
  return true;
}
static_assert(CheckTable());

Cp936Tables BuildTables() {
  Cp936Tables tables;
  std::fill(tables.decode.begin(), tables.decode.end(),
            Pack(kReplacement) | kUnassigned);
  // Bytes 1-0x7F are themselves; 0, which the loops never look up, stays
  // as it was when iconv's U+0000 counted as no answer.
  for (char16_t byte = 1; byte < 0x80; ++byte)
    tables.decode[byte] = Pack(byte);
  for (const ByteCharacter& b : kCp936.bytes)
    if (b.ch != 0)
      tables.decode[b.byte] = Pack(b.ch);
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail)
      if (const char16_t ch = kCp936.pairs[PairIndex(lead, trail)]; ch != 0)
        tables.decode[lead << 8 | trail] = Pack(ch);

  // Code page 936 maps each character it has to one code and back (a test
  // holds iconv's encoder to that), so the encoder is the decoder turned
  // round: the first code of each character, one-byte codes first.
  std::vector<bool> seen(0x10000, false);
  for (unsigned code = 0; code < 0x10000; ++code) {
    const PackedUtf8 packed = tables.decode[code];
    if ((packed & kUnassigned) || (code > 0xFF && code < 0x8140))
      continue;
    char bytes[4];
    std::memcpy(bytes, &packed, 4);
    char32_t ch = 0;
    if (DecodeUtf8(std::string_view(bytes, PackedLength(packed)), 0, ch) == 0 ||
        ch == 0 || seen[ch])
      continue;
    seen[ch] = true;
    tables.encode[ch] = static_cast<std::uint16_t>(code);
  }
  return tables;
}

const Cp936Tables& Tables() {
  static const Cp936Tables tables = BuildTables();
  return tables;
}


// The scalar loops, a character a step.

std::size_t FindInvalidUtf8Scalar(std::string_view utf8) {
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
                                     const std::uint16_t* encode,
                                     char*& out) {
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
const unsigned char* PutGbkScalar(const unsigned char* p,
                                  const unsigned char* until,
                                  const std::uint16_t* encode, char*& out) {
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
const unsigned char* PutUtf8Scalar(const unsigned char* p,
                                   const unsigned char* until,
                                   const unsigned char* end,
                                   const PackedUtf8* decode, char*& out) {
  while (p < until) {
    if (*p < 0x80)
      *out++ = static_cast<char>(*p++);
    else
      p = PutUtf8Of(p, end, decode, out);
  }
  return p;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QORVANE_HAVE_BOUNDARY_BLOCKS 1

// The block loops.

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

QORVANE_AVX2 inline __m256i Table16(std::uint8_t b0, std::uint8_t b1,
                                    std::uint8_t b2, std::uint8_t b3,
                                    std::uint8_t b4, std::uint8_t b5,
                                    std::uint8_t b6, std::uint8_t b7,
                                    std::uint8_t b8, std::uint8_t b9,
                                    std::uint8_t b10, std::uint8_t b11,
                                    std::uint8_t b12, std::uint8_t b13,
                                    std::uint8_t b14, std::uint8_t b15) {
  return _mm256_setr_epi8(
      char(b0), char(b1), char(b2), char(b3), char(b4), char(b5), char(b6),
      char(b7), char(b8), char(b9), char(b10), char(b11), char(b12),
      char(b13), char(b14), char(b15), char(b0), char(b1), char(b2),
      char(b3), char(b4), char(b5), char(b6), char(b7), char(b8), char(b9),
      char(b10), char(b11), char(b12), char(b13), char(b14), char(b15));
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
      kTooShort | kOverlong2, kTooShort,
      kTooShort | kOverlong3 | kSurrogate,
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
  const __m256i fourth = _mm256_subs_epu8(Previous<3>(input, before),
                                          _mm256_set1_epi8(0x70));
  const __m256i must23 = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                          _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(must23, special);
}

QORVANE_AVX2 bool IsValidUtf8Blocks(std::string_view utf8) {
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
  const __m256i input = _mm256_load_si256(reinterpret_cast<const __m256i*>(last));
  errors = _mm256_or_si256(errors, BlockErrors(input, before));
  return _mm256_testz_si256(errors, errors);
}

QORVANE_AVX2 inline bool AllAscii(const unsigned char* p) {
  return _mm256_movemask_epi8(
             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))) == 0;
}

QORVANE_AVX2 inline void Copy32(char* out, const unsigned char* p) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

QORVANE_AVX2 const unsigned char* PutGbkBlocks(const unsigned char* p,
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
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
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

QORVANE_AVX2 const unsigned char* PutUtf8Blocks(const unsigned char* p,
                                                const unsigned char* until,
                                                const unsigned char* end,
                                                const PackedUtf8* decode,
                                                char*& out) {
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

bool CpuHasBoundaryBlocks() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}

#else
#define QORVANE_HAVE_BOUNDARY_BLOCKS 0
bool CpuHasBoundaryBlocks() { return false; }
#endif

[[maybe_unused]] bool UseBlocks(BoundaryPath path) {
#if QORVANE_HAVE_BOUNDARY_BLOCKS
  return path == BoundaryPath::kBlocks && BoundaryBlocksSupported();
#else
  (void)path;
  return false;
#endif
}

} // namespace

bool BoundaryBlocksSupported() {
  static const bool supported = CpuHasBoundaryBlocks();
  return supported;
}

BoundaryPath DefaultBoundaryPath() {
  static const BoundaryPath path = [] {
    return BoundaryBlocksSupported() && !ScalarLoopsForced()
               ? BoundaryPath::kBlocks
               : BoundaryPath::kScalar;
  }();
  return path;
}

std::size_t FindInvalidUtf8On(BoundaryPath path, std::string_view utf8) {
#if QORVANE_HAVE_BOUNDARY_BLOCKS
  if (UseBlocks(path) && IsValidUtf8Blocks(utf8))
    return std::string_view::npos;
#endif
  (void)path;
  return FindInvalidUtf8Scalar(utf8); // the place of the error
}

// A text this short (a name, a field) is converted on the stack and
// appended, so that the result is the only allocation, and none when it
// fits the string's own buffer.
constexpr std::size_t kShortText = 64;

bool AppendGbkFromUtf8On([[maybe_unused]] BoundaryPath path, std::string_view utf8,
                         std::string& gbk) {
  if (FindInvalidUtf8On(path, utf8) != std::string_view::npos)
    return false;
  const std::uint16_t* const encode = Tables().encode.data();
  if (utf8.size() <= kShortText) {
    char buffer[kShortText + 4];
    char* out = buffer;
    const auto* const p = reinterpret_cast<const unsigned char*>(utf8.data());
    PutGbkScalar(p, p + utf8.size(), encode, out);
    gbk.append(buffer, out);
    return true;
  }
  // No character is longer in GBK than in UTF-8, so the text's length is
  // reserved; it is filled a stretch at a time, so that the memory touched
  // stays within the result and a stretch.
  constexpr std::size_t kStretch = 16 << 10, kSlack = 4;
  const auto* const first = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = first + utf8.size();
  const std::size_t start = gbk.size();
  gbk.reserve(start + utf8.size() + kSlack);
  std::size_t written = 0;
  for (const unsigned char* p = first; p < end;) {
    const unsigned char* const until =
        std::size_t(end - p) > kStretch ? p + kStretch : end;
    gbk.resize(start + written + (until - p) + kSlack);
    char* const begin = gbk.data() + start;
    char* out = begin + written;
#if QORVANE_HAVE_BOUNDARY_BLOCKS
    if (UseBlocks(path))
      p = PutGbkBlocks(p, until, encode, out);
    else
#endif
      p = PutGbkScalar(p, until, encode, out);
    written = out - begin;
  }
  gbk.resize(start + written);
  return true;
}

void AppendUtf8FromGbkOn([[maybe_unused]] BoundaryPath path,
                         std::string_view gbk,
                         std::string& utf8) {
  const PackedUtf8* const decode = Tables().decode.data();
  const auto* const first = reinterpret_cast<const unsigned char*>(gbk.data());
  const auto* const end = first + gbk.size();
  if (gbk.size() <= kShortText) {
    char buffer[3 * kShortText + 4]; // 3 bytes a byte, the 4-byte store
    char* out = buffer;
    PutUtf8Scalar(first, end, end, decode, out);
    utf8.append(buffer, out);
    return;
  }
  // A stretch at a time, by the most that it can take (3 bytes a byte, a
  // pair that ends past the stretch, the 4-byte store), so that memory
  // stays within a small multiple of the result.
  constexpr std::size_t kStretch = 16 << 10, kSlack = 8;
  const std::size_t start = utf8.size();
  utf8.reserve(start + gbk.size() / 2 * 3 + kSlack); // pairs and ASCII
  std::size_t written = 0;
  for (const unsigned char* p = first; p < end;) {
    const unsigned char* const until =
        std::size_t(end - p) > kStretch ? p + kStretch : end;
    utf8.resize(start + written + 3 * (until - p + 1) + kSlack);
    char* const begin = utf8.data() + start;
    char* out = begin + written;
#if QORVANE_HAVE_BOUNDARY_BLOCKS
    if (UseBlocks(path))
      p = PutUtf8Blocks(p, until, end, decode, out);
    else
#endif
      p = PutUtf8Scalar(p, until, end, decode, out);
    written = out - begin;
  }
  utf8.resize(start + written);
}

const std::uint16_t* GbkCodesOfBmp() { return Tables().encode.data(); }

char32_t GbkPairCharacter(unsigned lead, unsigned trail) {
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail ||
      trail > kLastTrail)
    return 0;
  return kCp936.pairs[PairIndex(lead, trail)];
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
  return FindInvalidUtf8On(DefaultBoundaryPath(), utf8);
}

bool AppendGbkFromUtf8(std::string_view utf8, std::string& gbk) {
  return AppendGbkFromUtf8On(DefaultBoundaryPath(), utf8, gbk);
}

std::optional<std::string> GbkFromUtf8(std::string_view utf8) {
  std::string gbk;
  if (!AppendGbkFromUtf8(utf8, gbk))
    return std::nullopt;
  return gbk;
}

void AppendUtf8FromGbk(std::string_view gbk, std::string& utf8) {
  AppendUtf8FromGbkOn(DefaultBoundaryPath(), gbk, utf8);
}

std::string Utf8FromGbk(std::string_view gbk) {
  std::string utf8;
  AppendUtf8FromGbk(gbk, utf8);
  return utf8;
}

} // namespace qorvane
