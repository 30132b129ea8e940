#pragma once

// The library's one choice of loops: which instruction sets this CPU runs,
// which of them the library takes when not told, and how short a text is
// for the scalar loops alone. Both loop families, the code page's
// (codepage/CodePage936.cpp) and the coders' (pinyin/CodeLoopChoice.cpp),
// take their choice from here and only map an instruction set to their
// row of loops, so that the CPU is probed once, QORVANE_SCALAR read once,
// and another instruction set (NEON, WebAssembly SIMD) is a value here, a
// file of loops and a row in each family.

#include <cstddef>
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

/// The instruction sets that block loops are written for, each a superset
/// of the one before: kAvx2 is AVX2 with BMI, BMI2 and POPCNT (every AVX2
/// CPU of Intel since Haswell and of AMD since Excavator); kAvx512 adds
/// AVX-512 F, BW, VL, VBMI and VBMI2 (Ice Lake, Zen 4).
enum class InstructionSet { kScalar, kAvx2, kAvx512 };

/// Texts of at most this many bytes (a name, a field) take the scalar loops
/// alone, on the stack, so that their result is their only allocation;
/// the block loops start only on longer ones.
inline constexpr std::size_t kShortText = 64;

/// Whether QORVANE_SCALAR is set to anything but "" or "0". Read on each
/// call; DefaultInstructionSet keeps its first answer.
inline bool ScalarLoopsForced() {
  const char* scalar = std::getenv("QORVANE_SCALAR");
  return scalar != nullptr && *scalar != '\0' &&
         std::string_view(scalar) != "0";
}

namespace detail {

inline InstructionSet WidestInstructionSetOfCpu() {
#if QORVANE_X86_64_LOOPS
  __builtin_cpu_init();
  const bool avx2 =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  const bool avx512 =
      avx2 && __builtin_cpu_supports("avx512f") &&
      __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("avx512vbmi2");
  return avx512 ? InstructionSet::kAvx512
         : avx2 ? InstructionSet::kAvx2
                : InstructionSet::kScalar;
#else
  return InstructionSet::kScalar;
#endif
}

} // namespace detail

/// The widest instruction set that this CPU runs, probed on first use.
inline InstructionSet WidestInstructionSet() {
  static const InstructionSet widest = detail::WidestInstructionSetOfCpu();
  return widest;
}

/// Whether this CPU runs set.
inline bool CpuRuns(InstructionSet set) {
  return static_cast<int>(set) <= static_cast<int>(WidestInstructionSet());
}

/// What the library's loops take when the caller names none: the widest
/// set that the CPU runs, or the scalar loops if QORVANE_SCALAR is set when
/// first asked (the sanitized tests use it to cover the scalar loops on
/// any machine).
inline InstructionSet DefaultInstructionSet() {
  static const InstructionSet set =
      ScalarLoopsForced() ? InstructionSet::kScalar : WidestInstructionSet();
  return set;
}

} // namespace qorvane
