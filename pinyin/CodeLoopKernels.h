#pragma once

// The block loops of each instruction set, a file and a namespace each
// with the same entry points: AVX2 and BMI2 in CodeLoopsAvx2.cpp
// (qorvane::avx2), AVX-512 in CodeLoopsAvx512.cpp (qorvane::avx512). Which
// of them runs is chosen in CodeLoopChoice.cpp alone; the loops neither
// look at the CPU nor call each other. Each loop codes from pos, a
// character's start, a block at a time while it can and then returns
// where it stopped, a character's start, for the scalar loop of
// CodeLoops.h to go on from; stop is where the output's limit lies. A
// block the loop cannot code whole (a pair of its own rule) it leaves to
// the scalar loop, and it goes on after it.

#include "cpu/LoopChoice.h" // QORVANE_X86_64_LOOPS
#include "pinyin/CodeLoops.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qorvane {

// Every other bit of each run of set bits, from the run's first: in a run
// of lead candidates each before a possible trail, the leads. Adding a
// run's first bit to the run clears it (the carry runs off its end), which
// picks out the runs that start at even and at odd positions without a
// loop.
inline std::uint64_t LeadsOfRuns(std::uint64_t starts) {
  constexpr std::uint64_t kEven = 0x5555555555555555;
  const std::uint64_t firsts = starts & ~(starts << 1);
  const std::uint64_t evenRuns = starts & ~(starts + (firsts & kEven));
  const std::uint64_t oddRuns = starts & ~(starts + (firsts & ~kEven));
  return (evenRuns & kEven) | (oddRuns & ~kEven);
}

#if QORVANE_X86_64_LOOPS

namespace avx2 {
#include "pinyin/CodeLoopKernel.inc"
} // namespace avx2

namespace avx512 {
#include "pinyin/CodeLoopKernel.inc"

/// PutNameCode's loop, which only this instruction set has.
bool PutNameCode(const FlatPairRows& flat, std::string_view text, char* out);

} // namespace avx512

#endif

} // namespace qorvane
