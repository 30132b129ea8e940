#include <qorvane/Convert.h>
#include "Corpus.h"
#include <qorvane/PinyinCode.h>

#include <benchmark/benchmark.h>

#include <limits>

namespace qorvane::bench {
namespace {

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

const std::string& Text(std::size_t megabytes) {
  static std::string text;
  if (text.size() != megabytes << 20)
    text = MixedGbkText(megabytes << 20);
  return text;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = ShortNames(100000);
  return names;
}

std::int64_t NameBytes() {
  std::int64_t bytes = 0;
  for (const std::string& name : Names())
    bytes += name.size();
  return bytes;
}

void BM_PinyinCodeText(benchmark::State& state) {
  const std::string& text = Text(10);
  const auto options = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(GetPinyinCode(text, options, kNoLimit));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_PinyinCodeText)->Arg(0)->Arg(pcFullSyllable)->Arg(pcKeepAll)
    ->Unit(benchmark::kMillisecond);

void BM_PinyinCodeNames(benchmark::State& state) {
  const auto options = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state)
    for (const std::string& name : Names())
      benchmark::DoNotOptimize(GetPinyinCode(name, options, 255));
  state.SetBytesProcessed(state.iterations() * NameBytes());
  state.SetItemsProcessed(state.iterations() * Names().size());
}
BENCHMARK(BM_PinyinCodeNames)->Arg(0)->Arg(pcFullSyllable)
    ->Unit(benchmark::kMillisecond);

// 1, 10 and 100 MB, to show that the time grows linearly with the text.
void BM_ConvertText(benchmark::State& state) {
  const std::string& text = Text(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ConvertToInitials(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ConvertText)->Arg(1)->Arg(10)->Arg(100)
    ->Unit(benchmark::kMillisecond);

void BM_ConvertNames(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : Names())
      benchmark::DoNotOptimize(ConvertToInitials(name));
  state.SetBytesProcessed(state.iterations() * NameBytes());
  state.SetItemsProcessed(state.iterations() * Names().size());
}
BENCHMARK(BM_ConvertNames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qorvane::bench

BENCHMARK_MAIN();
