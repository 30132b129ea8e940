#pragma once

// What the library's choices of loop share, the code page's and the
// coders': whether the x86-64 block loops are built, and whether the
// environment asks for the scalar loops instead.

#include <cstdlib>
#include <string_view>

// The x86-64 loops name their instruction sets in a target attribute a
// function, so that the rest of the library is built for the baseline
// CPU and runs on any; a compiler without the attribute, or another CPU,
// builds without them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QORVANE_X86_64_LOOPS 1
#else
#define QORVANE_X86_64_LOOPS 0
#endif

namespace qorvane {

/// Whether QORVANE_SCALAR is set to anything but "" or "0". Read on each
/// call; the callers keep their first answer.
inline bool ScalarLoopsForced() {
  const char* scalar = std::getenv("QORVANE_SCALAR");
  return scalar != nullptr && *scalar != '\0' &&
         std::string_view(scalar) != "0";
}

} // namespace qorvane
