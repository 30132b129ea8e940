// The reading modes against the legacy initials code, on the same mixed
// text, real text and names as CodeBench.cpp; compare figures within one
// run.
#include "bench/Corpus.h"
#include "readings/ContextInitials.h"
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/Readings.h>

#include <benchmark/benchmark.h>

namespace qorvane::bench {
namespace {

// Built on the first call and kept, so the 10 MiB (10 << 20 = 10,485,760 bytes) of mixed GBK text
// is made outside any timed loop and shared by every benchmark here.
const std::string& ReadingsText() {
  static const std::string text = MixedGbkText(10 << 20);
  return text;
}

const std::string& ReadingsRealText() {
  static const std::string text = [] {
    const std::string utf8 = ReadRealText(QORVANE_REAL_TEXT);
    // An unreadable real-text file gives the empty string, which CodeText and BM_PhrasesOnPath
    // turn into a skip; UTF-8 that does not convert makes value() throw instead.
    return utf8.empty() ? std::string() : GbkFromUtf8(utf8).value();
  }();
  return text;
}

const std::vector<std::string>& ReadingsNames() {
  static const std::vector<std::string> names = ShortNames(100000);
  return names;
}

// Arg: ReadingMode (0 legacy through the same call, 1 phrases, 2 names,
// 3 every reading).
void CodeText(benchmark::State& state, const std::string& text) {
  // Skips rather than timing an empty text, which would report a meaningless rate.
  if (text.empty()) {
    state.SkipWithError("no real-text mix: build the real-text target");
    return;
  }
  // The registrations below pass only 0 to 2, so mode 3 is run on names alone.
  const auto mode = static_cast<ReadingMode>(state.range(0));
  std::string code;
  for (auto _ : state) {
    // clear() keeps the string's capacity, so after the first iteration the appends reuse that
    // memory and the timing is mostly coding, not growth.
    code.clear();
    AppendInitials(text, mode, code);
    benchmark::DoNotOptimize(code.data());
  }
  // Counted in input bytes, so the modes' rates compare directly even though their outputs differ
  // in length.
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ReadingsText(benchmark::State& state) {
  CodeText(state, ReadingsText());
}
BENCHMARK(BM_ReadingsText)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_ReadingsRealText(benchmark::State& state) {
  CodeText(state, ReadingsRealText());
}
BENCHMARK(BM_ReadingsRealText)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The phrase mode on each code path. Arg: 0 the mixed text, 1 the real
// text; 0 scalar, 1 AVX2, 2 AVX-512 (CodePath).
void BM_PhrasesOnPath(benchmark::State& state) {
  // Any nonzero first argument selects the real text.
  const std::string& text =
      state.range(0) == 0 ? ReadingsText() : ReadingsRealText();
  const auto path = static_cast<CodePath>(state.range(1));
  if (text.empty() || !PathSupported(path)) {
    state.SkipWithError(text.empty() ? "no real-text mix"
                                     : "this CPU has no such loop");
    return;
  }
  std::string code;
  for (auto _ : state) {
    code.clear();
    AppendContextInitialsOn(path, text, ReadingMode::kPhrases, code);
    benchmark::DoNotOptimize(code.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_PhrasesOnPath)
    ->ArgNames({"real", "path"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

void BM_ReadingsNames(benchmark::State& state) {
  const auto mode = static_cast<ReadingMode>(state.range(0));
  // Summed once, outside timing, so the bytes figure is the corpus size per pass.
  std::int64_t bytes = 0;
  for (const std::string& name : ReadingsNames())
    bytes += name.size();
  for (auto _ : state)
    for (const std::string& name : ReadingsNames())
      benchmark::DoNotOptimize(ConvertToInitials(name, mode));
  state.SetBytesProcessed(state.iterations() * bytes);
  // Items are names, so the report gives a per-name rate beside the byte rate.
  state.SetItemsProcessed(state.iterations() * ReadingsNames().size());
}
BENCHMARK(BM_ReadingsNames)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

void BM_ReadingsPinyinNames(benchmark::State& state) {
  const auto mode = static_cast<ReadingMode>(state.range(0));
  for (auto _ : state)
    for (const std::string& name : ReadingsNames())
      benchmark::DoNotOptimize(GetPinyinCode(name, pcFullSyllable, 255, mode));
  state.SetItemsProcessed(state.iterations() * ReadingsNames().size());
}
BENCHMARK(BM_ReadingsPinyinNames)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qorvane::bench
