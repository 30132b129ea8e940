// Which loop codes a text: the path asked for, narrowed to what this CPU
// can run (cpu/LoopChoice.h, which probes it for the code page too), and
// the loops of that path's instruction set. The coders name an
// instruction set's loops here only, so that another instruction set is a
// file of its own and a CodeKernel here.

#include "cpu/LoopChoice.h"
#include "pinyin/CodeLoopKernels.h"

#include <string_view>

namespace qorvane {
namespace {

// The block loops of one instruction set, as CodeLoopKernels.h declares
// them; a loop that the set does not have is null, and the scalar loop
// does its work.
struct CodeKernel {
  std::size_t (*putByteCode)(const ByteCodeRule& rule, std::string_view text,
                             std::size_t pos, std::size_t until, char*& out,
                             const char* stop);
  std::size_t (*putMatchedByteCode)(const ByteCodeRule& rule,
                                    const PairMatcher& matcher,
                                    std::string_view text, std::size_t pos,
                                    std::size_t until, char*& out,
                                    const char* stop);
  std::size_t (*putSyllableCode)(std::string_view text, std::int32_t options,
                                 std::size_t pos, std::size_t until, char*& out,
                                 const char* stop);
  const unsigned char* (*putUtf8Initials)(const unsigned char* p,
                                          const unsigned char* end,
                                          const CodePointCodes& codes,
                                          char*& out);
  bool (*putNameCode)(const FlatPairRows& flat, std::string_view text,
                      char* out);
};

#if QORVANE_X86_64_LOOPS
constexpr CodeKernel kAvx2{avx2::PutByteCode, avx2::PutMatchedByteCode,
                           avx2::PutSyllableCode, avx2::PutUtf8Initials,
                           nullptr};
constexpr CodeKernel kAvx512{avx512::PutByteCode, avx512::PutMatchedByteCode,
                             avx512::PutSyllableCode, avx512::PutUtf8Initials,
                             avx512::PutNameCode};
#endif

// The loops that run for path on this CPU: the path's own, or, where the
// CPU lacks them, those of the widest path before it that it has; null for
// the scalar loop alone.
const CodeKernel* KernelOf(CodePath path) {
#if QORVANE_X86_64_LOOPS
  if (path == CodePath::kWideBlocks && WideBlockPathSupported())
    return &kAvx512;
  if (path != CodePath::kScalar && BlockPathSupported())
    return &kAvx2;
#else
  (void)path;
#endif
  return nullptr;
}

} // namespace

bool BlockPathSupported() { return CpuRuns(InstructionSet::kAvx2); }

bool WideBlockPathSupported() { return CpuRuns(InstructionSet::kAvx512); }

CodePath DefaultCodePath() {
  switch (DefaultInstructionSet()) {
  case InstructionSet::kAvx512:
    return CodePath::kWideBlocks;
  case InstructionSet::kAvx2:
    return CodePath::kBlocks;
  case InstructionSet::kScalar:
    break;
  }
  return CodePath::kScalar;
}

// A text shorter than a block (a name) goes straight to the scalar loop;
// so does the rest of a longer one after the block loop.

std::size_t PutByteCode(CodePath path, const ByteCodeRule& rule,
                        std::string_view text, std::size_t pos,
                        std::size_t until, char*& out, std::size_t limit) {
  const char* const stop = out + limit;
  if (until - pos > kShortText)
    if (const CodeKernel* kernel = KernelOf(path))
      pos = kernel->putByteCode(rule, text, pos, until, out, stop);
  return PutByteCodeScalar(rule, text, pos, until, out, stop);
}

std::size_t PutMatchedByteCode(CodePath path, const ByteCodeRule& rule,
                               const PairMatcher& matcher,
                               std::string_view text, std::size_t pos,
                               std::size_t until, char*& out,
                               std::size_t limit) {
  const char* const stop = out + limit;
  if (until - pos > kShortText)
    if (const CodeKernel* kernel = KernelOf(path))
      pos = kernel->putMatchedByteCode(rule, matcher, text, pos, until, out,
                                       stop);
  return PutMatchedByteCodeScalar(rule, matcher, text, pos, until, out, stop);
}

std::size_t PutSyllableCode(CodePath path, std::string_view text,
                            std::int32_t options, std::size_t pos,
                            std::size_t until, char*& out, std::size_t limit) {
  const char* const stop = out + limit;
  if (until - pos > kShortText)
    if (const CodeKernel* kernel = KernelOf(path))
      pos = kernel->putSyllableCode(text, options, pos, until, out, stop);
  return PutSyllableCodeScalar(text, options, pos, until, out, stop);
}

const unsigned char* PutUtf8InitialsBlocks(CodePath path,
                                           const unsigned char* p,
                                           const unsigned char* end,
                                           const CodePointCodes& codes,
                                           char*& out) {
  const CodeKernel* const kernel = KernelOf(path);
  return kernel != nullptr ? kernel->putUtf8Initials(p, end, codes, out) : p;
}

bool PutNameCode(CodePath path, const FlatPairRows& flat, std::string_view text,
                 char* out) {
  const CodeKernel* const kernel = KernelOf(path);
  return kernel != nullptr && kernel->putNameCode != nullptr &&
         kernel->putNameCode(flat, text, out);
}

} // namespace qorvane
