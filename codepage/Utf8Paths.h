#pragma once

// The two forms of the code page boundary, for the tests and benchmarks
// that set them side by side: the scalar loops, a character a step, and
// the block loops, which validate UTF-8 32 bytes at a time with AVX2, copy
// runs of ASCII whole, and decode 64 bytes of GBK ASCII and pairs at a
// time. Both use the same tables and give the same bytes; the library
// takes the block loops where the CPU has AVX2 and BMI, unless
// QORVANE_SCALAR is set (to anything but "" or "0") when first asked.

#include <cstddef>
#include <string>
#include <string_view>

namespace qorvane {

enum class BoundaryPath { kScalar, kBlocks };

/// Whether this CPU can run the block loops (AVX2 and BMI).
bool BoundaryBlocksSupported();

/// The path that the conversions of <qorvane/CodePage936.h> take.
BoundaryPath DefaultBoundaryPath();

bool AppendGbkFromUtf8On(BoundaryPath path, std::string_view utf8,
                         std::string& gbk);
void AppendUtf8FromGbkOn(BoundaryPath path, std::string_view gbk,
                         std::string& utf8);
std::size_t FindInvalidUtf8On(BoundaryPath path, std::string_view utf8);

} // namespace qorvane
