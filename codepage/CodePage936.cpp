#include <qorvane/CodePage936.h>

#include "codepage/CodePageKernels.h"
#include "codepage/Cp936Characters.h"
#include "codepage/ReserveToAppend.h"
#include "codepage/Utf8Char.h"
#include "codepage/Utf8Paths.h"
#include "cpu/LoopChoice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qorvane {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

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

constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr std::size_t kTrails = kLastTrail - kFirstTrail + 1; // 0x7F too

// Code page 936 as tools/codepage_table/gen_codepage_table writes it from glibc's iconv.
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
#include "codepage/Cp936Table.inc"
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

// The block loops of one instruction set, as CodePageKernels.h declares
// them.
struct BoundaryKernel {
  bool (*isValidUtf8)(std::string_view utf8);
  const unsigned char* (*putGbk)(const unsigned char* p,
                                 const unsigned char* until,
                                 const std::uint16_t* encode, char*& out);
  const unsigned char* (*putUtf8)(const unsigned char* p,
                                  const unsigned char* until,
                                  const unsigned char* end,
                                  const PackedUtf8* decode, char*& out);
};

#if QORVANE_X86_64_LOOPS
constexpr BoundaryKernel kAvx2{avx2::IsValidUtf8, avx2::PutGbk, avx2::PutUtf8};
#endif

// The block loops that run for path on this CPU; null for the scalar loops
// alone.
const BoundaryKernel* KernelOf(BoundaryPath path) {
#if QORVANE_X86_64_LOOPS
  if (path == BoundaryPath::kBlocks && BoundaryBlocksSupported())
    return &kAvx2;
#else
  (void)path;
#endif
  return nullptr;
}

} // namespace

bool BoundaryBlocksSupported() { return CpuRuns(InstructionSet::kAvx2); }

// The code page has loops for AVX2 alone, which AVX-512 CPUs run as well.
BoundaryPath DefaultBoundaryPath() {
  return DefaultInstructionSet() != InstructionSet::kScalar
             ? BoundaryPath::kBlocks
             : BoundaryPath::kScalar;
}

std::size_t FindInvalidUtf8On(BoundaryPath path, std::string_view utf8) {
  if (const BoundaryKernel* kernel = KernelOf(path))
    if (kernel->isValidUtf8(utf8))
      return std::string_view::npos;
  return FindInvalidUtf8Scalar(utf8); // the place of the error
}

// A short text (a name, a field; kShortText) is converted on the stack
// and appended, so that the result is the only allocation, and none when
// it fits the string's own buffer.

bool AppendGbkFromUtf8On(BoundaryPath path, std::string_view utf8,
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
  const BoundaryKernel* const kernel = KernelOf(path);
  const auto* const first = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = first + utf8.size();
  const std::size_t start = gbk.size();
  ReserveToAppend(gbk, start + utf8.size() + kSlack);
  std::size_t written = 0;
  for (const unsigned char* p = first; p < end;) {
    const unsigned char* const until =
        std::size_t(end - p) > kStretch ? p + kStretch : end;
    gbk.resize(start + written + (until - p) + kSlack);
    char* const begin = gbk.data() + start;
    char* out = begin + written;
    p = kernel != nullptr ? kernel->putGbk(p, until, encode, out)
                          : PutGbkScalar(p, until, encode, out);
    written = out - begin;
  }
  gbk.resize(start + written);
  return true;
}

void AppendUtf8FromGbkOn(BoundaryPath path, std::string_view gbk,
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
  const BoundaryKernel* const kernel = KernelOf(path);
  const std::size_t start = utf8.size();
  ReserveToAppend(utf8, start + gbk.size() / 2 * 3 + kSlack); // pairs, ASCII
  std::size_t written = 0;
  for (const unsigned char* p = first; p < end;) {
    const unsigned char* const until =
        std::size_t(end - p) > kStretch ? p + kStretch : end;
    utf8.resize(start + written + 3 * (until - p + 1) + kSlack);
    char* const begin = utf8.data() + start;
    char* out = begin + written;
    p = kernel != nullptr ? kernel->putUtf8(p, until, end, decode, out)
                          : PutUtf8Scalar(p, until, end, decode, out);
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
