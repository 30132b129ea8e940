// pinyincode end to end on files, beside ConvertToInitials over the same
// bytes in memory and iconv decoding the same file: 100,000 names, 64 MiB
// of short lines and one line of 100 MiB, generated into a temporary
// folder. The time is wall-clock time; cpu_ms is the processor time of the
// program run (user and system) or of the in-memory call, which a busy
// machine disturbs less.
#include "bench/Corpus.h"
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace qorvane::bench {
namespace {

namespace fs = std::filesystem;

// The length of the GBK character at text[pos], as the coders split it.
std::size_t CharLength(const std::string& text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  return lead >= 0x81 && lead != 0xFF && pos + 1 < text.size() &&
                 static_cast<unsigned char>(text[pos + 1]) >= 0x40
             ? 2
             : 1;
}

// One line of about size bytes, without a lead byte cut off at its end,
// which iconv would refuse.
std::string OneLine(std::size_t size) {
  std::string text = MixedGbkText(size);
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos))
    if (CharLength(text, pos) == 2 ||
        static_cast<unsigned char>(text[pos]) < 0x80)
      end = pos + CharLength(text, pos);
  text.resize(end);
  return text;
}

// Lines of 2 to 30 characters of goods-list text, about size bytes in all.
std::string ShortLines(std::size_t size) {
  const std::string text = MixedGbkText(size + size / 8);
  std::mt19937 random(20);
  std::string lines;
  lines.reserve(size + 64);
  std::size_t pos = 0;
  while (lines.size() < size && pos < text.size()) {
    for (unsigned n = 2 + random() % 29; n > 0 && pos < text.size(); --n) {
      const std::size_t length = CharLength(text, pos);
      lines.append(text, pos, length);
      pos += length;
    }
    lines += '\n';
  }
  return lines;
}

std::string JoinedNames() {
  std::string names;
  for (const std::string& name : ShortNames(100000)) {
    names += name;
    names += '\n';
  }
  return names;
}

struct Corpus {
  std::string gbk;
  fs::path gbkFile, utf8File;
};

struct Folder {
  fs::path path;
  Folder() {
    std::string name =
        (fs::temp_directory_path() / "cli-bench-XXXXXX").string();
    if (!mkdtemp(name.data()))
      throw std::runtime_error("cannot make a temporary folder");
    path = name;
  }
  ~Folder() { fs::remove_all(path); }
};

const Folder& TempFolder() {
  static const Folder folder;
  return folder;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// 0: 100,000 names; 1: 64 MiB of short lines; 2: one line of 100 MiB;
// 3: nothing, for what starting the program costs.
const Corpus& GetCorpus(int which) {
  static std::vector<Corpus> corpora(4);
  Corpus& corpus = corpora[which];
  if (corpus.gbkFile.empty()) {
    corpus.gbk = which == 0   ? JoinedNames()
                 : which == 1 ? ShortLines(64 << 20)
                 : which == 2 ? OneLine(100 << 20)
                              : "";
    const char* const names[] = {"names", "lines", "line", "empty"};
    corpus.gbkFile = TempFolder().path / (std::string(names[which]) + ".gbk");
    corpus.utf8File = TempFolder().path / (std::string(names[which]) + ".utf8");
    WriteFile(corpus.gbkFile, corpus.gbk);
    WriteFile(corpus.utf8File, Utf8FromGbk(corpus.gbk));
  }
  return corpus;
}

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// Runs the program with standard input from input and standard output into
// a file; returns the wall-clock and the processor seconds it took.
std::pair<double, double> RunProgram(const std::vector<std::string>& args,
                                     const fs::path& input) {
  const std::string output = (TempFolder().path / "out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot run " + args[0]);
  int status;
  rusage usage;
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed");
  return {std::chrono::duration<double>(end - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

void Label(benchmark::State& state, const Corpus& corpus) {
  const char* const labels[] = {"100,000 names", "64 MiB of short lines",
                                "one 100 MiB line", "empty input"};
  state.SetLabel(labels[state.range(0)]);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(corpus.gbk.size()));
}

void RunBenchmark(benchmark::State& state, const std::vector<std::string>& args,
                  bool utf8) {
  const Corpus& corpus = GetCorpus(static_cast<int>(state.range(0)));
  double cpu = 0;
  for (auto _ : state) {
    const auto [wall, seconds] =
        RunProgram(args, utf8 ? corpus.utf8File : corpus.gbkFile);
    state.SetIterationTime(wall);
    cpu += seconds;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / state.iterations());
  Label(state, corpus);
}

void BM_ConvertInMemory(benchmark::State& state) {
  const Corpus& corpus = GetCorpus(static_cast<int>(state.range(0)));
  double cpu = 0;
  for (auto _ : state) {
    timespec cpuStart, cpuEnd;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ConvertToInitials(corpus.gbk));
    const auto end = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    cpu += (cpuEnd.tv_sec - cpuStart.tv_sec) +
           (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / state.iterations());
  Label(state, corpus);
}

void BM_PinyinCodeGbk(benchmark::State& state) {
  RunBenchmark(state, {PINYINCODE, "--encoding", "gbk"}, false);
}

// The same GBK file with the encoding left to the command, as a user runs
// it: read ahead, found to be GBK, and read as GB18030.
void BM_PinyinCodeGbkChosen(benchmark::State& state) {
  RunBenchmark(state, {PINYINCODE}, false);
}

void BM_PinyinCodeUtf8(benchmark::State& state) {
  RunBenchmark(state, {PINYINCODE}, true);
}

void BM_IconvGbkToUtf8(benchmark::State& state) {
  RunBenchmark(state, {"iconv", "-f", "GBK", "-t", "UTF-8"}, false);
}

#define FILES(name)                                                            \
  BENCHMARK(name)->DenseRange(0, 3)->UseManualTime()->Unit(                    \
      benchmark::kMillisecond)
FILES(BM_ConvertInMemory);
FILES(BM_PinyinCodeGbk);
FILES(BM_PinyinCodeGbkChosen);
FILES(BM_PinyinCodeUtf8);
FILES(BM_IconvGbkToUtf8);

} // namespace
} // namespace qorvane::bench

BENCHMARK_MAIN();
