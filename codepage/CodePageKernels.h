#pragma once

// The code page's block loops, on AVX2 and BMI in CodePage936Avx2.cpp
// (qorvane::avx2). Which loops run is chosen in CodePage936.cpp alone; the
// block loops do not look at the CPU, and leave what a block cannot take
// to the scalar loops of CodePageLoops.h, inline. Each does the work of
// its scalar counterpart and gives the same bytes.

#include "codepage/CodePageLoops.h"
#include "cpu/LoopChoice.h"

#include <cstdint>
#include <string_view>

namespace qorvane {

#if QORVANE_X86_64_LOOPS

namespace avx2 {

/// Whether utf8 is valid UTF-8 (where it is not is for the scalar loop to
/// find).
bool IsValidUtf8(std::string_view utf8);
/// PutGbkScalar's work, runs of ASCII 32 bytes at a time.
const unsigned char* PutGbk(const unsigned char* p, const unsigned char* until,
                            const std::uint16_t* encode, char*& out);
/// PutUtf8Scalar's work, 64 bytes of ASCII and pairs at a time.
const unsigned char* PutUtf8(const unsigned char* p, const unsigned char* until,
                             const unsigned char* end, const PackedUtf8* decode,
                             char*& out);

} // namespace avx2

#endif

} // namespace qorvane
