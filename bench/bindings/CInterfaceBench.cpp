// The C interface on the rows that the bindings take, beside the C++
// functions that it wraps, timed by hand so that bench/bindings/alternate.sh
// can interleave it with the same rows in node:
//
//   c_interface_bench REAL_TEXT NAMES_OUT [REPETITIONS]
//
// writes the 100,000 names (UTF-8, a line each) to NAMES_OUT for the node
// side, then prints a line per row: its name, the median time in ms, and
// for a single text the fresh pages that one call faulted in.
#include "bench/Corpus.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>
#include <qorvane/qorvane_c.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qorvane;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The median of repetitions runs of job, in ms, after one run to warm up;
// faults is what one run faulted in.
double Time(int repetitions, const std::function<void()>& job, long& faults) {
  job();
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const long before = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    job();
    times.push_back(std::chrono::duration<double, std::milli>(
                        std::chrono::steady_clock::now() - start)
                        .count());
    faults = MinorFaults() - before;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A C interface call as a binding makes it: a buffer of the caller's, and
// a second call with one of the right size where that is short.
using CCall = ptrdiff_t (*)(const std::string& text, char* out, size_t size);

std::vector<char> buffer(256);
std::size_t sink = 0;

void CallC(CCall call, const std::string& text) {
  ptrdiff_t length = call(text, buffer.data(), buffer.size());
  if (length >= 0 && static_cast<size_t>(length) >= buffer.size()) {
    buffer.resize(static_cast<size_t>(length) + 1);
    length = call(text, buffer.data(), buffer.size());
  }
  if (length < 0) {
    std::fprintf(stderr, "c_interface_bench: error %td\n", length);
    std::exit(1);
  }
  sink += static_cast<size_t>(length);
}

ptrdiff_t Initials(const std::string& t, char* out, size_t size) {
  return qorvane_initials_readings_utf8(t.data(), t.size(),
                                        QORVANE_READINGS_LEGACY, nullptr, out,
                                        size);
}
ptrdiff_t Syllables(const std::string& t, char* out, size_t size) {
  return qorvane_code_readings_utf8(t.data(), t.size(), QORVANE_FULL_SYLLABLE,
                                    QORVANE_NO_LIMIT, QORVANE_READINGS_LEGACY,
                                    nullptr, out, size);
}
ptrdiff_t PhraseInitials(const std::string& t, char* out, size_t size) {
  return qorvane_initials_readings_utf8(t.data(), t.size(),
                                        QORVANE_READINGS_PHRASES, nullptr, out,
                                        size);
}

// The same jobs through the C++ functions, into strings kept between calls.
std::string gbk, code, utf8;
void CppInitials(const std::string& t) {
  code.clear();
  AppendInitialsOfUtf8(t, code);
  sink += code.size();
}
void CppSyllables(const std::string& t) {
  gbk.clear();
  code.clear();
  utf8.clear();
  AppendGbkFromUtf8(t, gbk);
  AppendPinyinCode(gbk, pcFullSyllable, QORVANE_NO_LIMIT, code);
  AppendUtf8FromGbk(code, utf8);
  sink += utf8.size();
}
void CppPhraseInitials(const std::string& t) {
  gbk.clear();
  code.clear();
  utf8.clear();
  AppendGbkFromUtf8(t, gbk);
  AppendInitials(gbk, ReadingMode::kPhrases, code);
  AppendUtf8FromGbk(code, utf8);
  sink += utf8.size();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: c_interface_bench REAL_TEXT NAMES_OUT "
                         "[REPETITIONS]\n");
    return 2;
  }
  const int repetitions = argc > 3 ? std::atoi(argv[3]) : 5;
  const std::string text = bench::ReadRealText(argv[1]);
  if (text.empty()) {
    std::fprintf(stderr, "c_interface_bench: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> names;
  std::ofstream namesOut(argv[2], std::ios::binary);
  for (const std::string& name : bench::ShortNames(100000)) {
    names.push_back(Utf8FromGbk(name));
    namesOut << names.back() << '\n';
  }
  if (!namesOut.flush()) {
    std::fprintf(stderr, "c_interface_bench: cannot write %s\n", argv[2]);
    return 1;
  }
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  struct Row {
    const char* name;
    std::function<void()> job;
    bool single;
  };
  auto each = [](const std::vector<std::string>& texts, CCall call) {
    return [&texts, call] {
      for (const std::string& t : texts)
        CallC(call, t);
    };
  };
  const Row rows[] = {
      {"names initials", each(names, Initials), false},
      {"names syllables", each(names, Syllables), false},
      {"lines initials", each(lines, Initials), false},
      {"lines syllables", each(lines, Syllables), false},
      {"text initials", [&] { CallC(Initials, text); }, true},
      {"text syllables", [&] { CallC(Syllables, text); }, true},
      {"text phrase initials", [&] { CallC(PhraseInitials, text); }, true},
      {"text initials C++", [&] { CppInitials(text); }, true},
      {"text syllables C++", [&] { CppSyllables(text); }, true},
      {"text phrase initials C++", [&] { CppPhraseInitials(text); }, true},
  };
  for (const Row& row : rows) {
    long faults = 0;
    const double ms = Time(repetitions, row.job, faults);
    if (row.single)
      std::printf("%s\t%.2f\t%ld\n", row.name, ms, faults);
    else
      std::printf("%s\t%.2f\n", row.name, ms);
  }
  return sink == 0;
}
