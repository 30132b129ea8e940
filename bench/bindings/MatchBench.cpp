// Search by pinyin through the C interface, timed by hand so that
// bench/bindings/match_alternate.sh can interleave it with pinyin-pro's
// match in node:
//
//   match_bench WORDS [REPETITIONS]
//
// WORDS holds a text a line (bench/bindings/real_words.py writes real
// words). For each query, one parsed query is matched against every text,
// with the span (begin, end) asked for and without; each line printed is
// the row's name, the median time in ms and how many texts matched.
#include <qorvane/qorvane_c.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Query {
  const char* kind;
  const char* text;
};

// One target, 中国人, in the four forms a clerk types.
constexpr Query kQueries[] = {
    {"initials", "zgr"},
    {"syllables", "zhongguoren"},
    {"mixed", "zgren"},
    {"typed", "zhongguore"},
};

template <class Job> double MedianMs(int repetitions, Job job) {
  job();
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    job();
    times.push_back(std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - start)
                        .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: match_bench WORDS [REPETITIONS]\n");
    return 2;
  }
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);)
    texts.push_back(line);
  if (texts.empty()) {
    std::fprintf(stderr, "match_bench: no texts in %s\n", argv[1]);
    return 1;
  }
  for (const Query& q : kQueries) {
    qorvane_query* query =
        qorvane_query_new(q.text, std::char_traits<char>::length(q.text), nullptr);
    for (const bool span : {true, false}) {
      std::size_t matched = 0;
      const double ms = MedianMs(repetitions, [&] {
        matched = 0;
        for (const std::string& text : texts) {
          std::size_t begin = 0, end = 0;
          matched += qorvane_match_utf8(text.data(), text.size(), query, 0,
                                        span ? &begin : nullptr,
                                        span ? &end : nullptr) == 1;
        }
      });
      std::printf("%s%s\t%.2f\t%zu\n", q.kind, span ? "" : " (yes or no)", ms,
                  matched);
    }
    qorvane_query_free(query);
  }
  return 0;
}
