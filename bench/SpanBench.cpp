// Where a match is against whether there is one: MatchUtf8 beside
// MatchesUtf8 and MatchGbk beside MatchesGbk on about 3 MB of text, with
// queries of 255 letters and of a few.
//
//   build/bench/span_bench --benchmark_min_time=1
//
// The repeated text is 中国 a million times, then 北京烤: the query
// (zg x 126)bjk of 255 letters matches only at its end, and every start
// before it spells up to 254 of its letters, which is the most a run can
// carry without matching; the same with each z of the query a hanzi, 中. The mixed text is the benchmarks' list of goods
// and customers (bench::MixedGbkText) with 北京烤鸭 at its end.
#include "bench/Corpus.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Match.h>

#include <benchmark/benchmark.h>

#include <string>

namespace qorvane::bench {
namespace {

constexpr std::size_t kTextBytes = 3 << 20;

const std::string& RepeatedUtf8() {
  static const std::string text = [] {
    std::string t;
    t.reserve(kTextBytes + 16);
    while (t.size() < kTextBytes)
      t += "中国";
    return t + "北京烤";
  }();
  return text;
}

const std::string& MixedGbk() {
  static const std::string text =
      MixedGbkText(kTextBytes) + GbkFromUtf8("北京烤鸭").value();
  return text;
}

std::string LongQuery(const char* first = "z") {
  std::string q;
  for (int i = 0; i < 126; ++i)
    (q += first) += "g";
  return q + "bjk";
}

template <class Span, class YesOrNo>
void Run(benchmark::State& state, const std::string& text,
         const std::string& queryText, Span span, YesOrNo yesOrNo) {
  const MatchQuery query = ParseMatchQuery(queryText).value();
  const bool where = state.range(0) != 0;
  std::size_t found = 0;
  for (auto _ : state) {
    if (where) {
      const auto result = span(text, query, kMatchAnywhere);
      found = result ? result->begin : 0;
    } else {
      found = yesOrNo(text, query, kMatchAnywhere);
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(where ? "span" : "yes or no");
  state.SetBytesProcessed(state.iterations() * text.size());
}

// Arg: 1 asks for the span, 0 only whether it matches.
void BM_RepeatedLongQuery(benchmark::State& state) {
  Run(state, RepeatedUtf8(), LongQuery(), MatchUtf8, MatchesUtf8);
}
void BM_RepeatedHanziQuery(benchmark::State& state) {
  Run(state, RepeatedUtf8(), LongQuery("中"), MatchUtf8, MatchesUtf8);
}
void BM_RepeatedShortQuery(benchmark::State& state) {
  Run(state, RepeatedUtf8(), "zgbjk", MatchUtf8, MatchesUtf8);
}
void BM_MixedLongQuery(benchmark::State& state) {
  Run(state, MixedGbk(), LongQuery(), MatchGbk, MatchesGbk);
}
void BM_MixedShortQuery(benchmark::State& state) {
  Run(state, MixedGbk(), "bjky", MatchGbk, MatchesGbk);
}
BENCHMARK(BM_RepeatedLongQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedHanziQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedShortQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedLongQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedShortQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qorvane::bench

BENCHMARK_MAIN();
