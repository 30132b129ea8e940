#pragma once

// A plain branch-free AVX2 block loop for Convert's initials, the yardstick
// that the library's own AVX2 loop is measured against (CodeBench.cpp):
// 32 bytes classified at once, every byte's pair looked up in one 64 KiB
// table, and the bytes that give nothing packed out with a shuffle table.
// It gives ConvertToInitials's bytes, which the benchmark checks first.

#include <string>
#include <string_view>

namespace qorvane::bench {

/// Whether this CPU runs the loop (AVX2, POPCNT).
bool PlainBlockLoopSupported();

/// ConvertToInitials(gbk) by the plain block loop.
std::string PlainBlockInitials(std::string_view gbk);

} // namespace qorvane::bench
