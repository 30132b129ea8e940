// The coders and the code page boundary on the real-text mix and on the
// synthetic list of goods, each loop on every path side by side in one run:
// "before" (the library of QORVANE_BENCH_BEFORE, when built in), the scalar
// loop and the block loop; iconv and memcpy on the same text for scale.
#include "bench/Before.h"
#include "bench/Corpus.h"
#include "bench/PlainBlockLoop.h"
#include "codepage/Utf8Paths.h"
#include "initials/ConvertPath.h"
#include "pinyin/CodeLoops.h"
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace qorvane::bench {
namespace {

// Passed as maxLen so that no code is cut short, whatever the length of the text.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// The same text in both encodings: the GBK form feeds the coders, the UTF-8 form feeds the
// boundary and one-pass loops. An empty gbk marks a text that could not be read.
struct Text {
  std::string utf8, gbk;
  std::int64_t characters = 0; // of the UTF-8 text
};

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), that is, one per character.
// For example, "a中" is 61 E4 B8 AD, and only 61 and E4 count, giving 2.
std::int64_t CountCharacters(std::string_view utf8) {
  std::int64_t n = 0;
  for (char c : utf8)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Built once, on the first call from inside a benchmark. A missing file leaves both strings empty
// and characters 0, which Skip turns into a skip. value() is taken unchecked, so the mix must
// convert to GBK whole.
const Text& RealText() {
  static const Text text = [] {
    Text t;
    t.utf8 = ReadRealText(QORVANE_REAL_TEXT);
    if (t.utf8.empty())
      return t;
    t.gbk = GbkFromUtf8(t.utf8).value();
    t.characters = CountCharacters(t.utf8);
    return t;
  }();
  return text;
}

// 10 MiB of generated GBK, with its UTF-8 derived from it, so the synthetic text is never empty.
const Text& SyntheticText() {
  static const Text text = [] {
    Text t;
    t.gbk = MixedGbkText(10 << 20);
    t.utf8 = Utf8FromGbk(t.gbk);
    t.characters = CountCharacters(t.utf8);
    return t;
  }();
  return text;
}

// One set of 100,000 GBK names, generated on first use and shared by every name benchmark.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = ShortNames(100000);
  return names;
}

// kBefore is the library of QORVANE_BENCH_BEFORE and is handled by each function below before any
// mapping. kWide exists only for the coders; ToBoundaryPath sends it, like kBefore, to the scalar
// boundary.
enum class Path { kBefore, kScalar, kBlocks, kWide };
const char* Name(Path path) {
  return path == Path::kBefore   ? "before"
         : path == Path::kScalar ? "scalar"
         : path == Path::kBlocks ? "blocks"
                                 : "wide";
}
CodePath ToCodePath(Path path) {
  return path == Path::kBlocks ? CodePath::kBlocks
         : path == Path::kWide ? CodePath::kWideBlocks
                               : CodePath::kScalar;
}
BoundaryPath ToBoundaryPath(Path path) {
  return path == Path::kBlocks ? BoundaryPath::kBlocks : BoundaryPath::kScalar;
}

// Each non-before path appends into a new string, so the timed call includes the growth of a fresh
// result.
std::string Convert(Path path, std::string_view text) {
  if (path == Path::kBefore)
    return before::ConvertToInitials(text);
  std::string code;
  AppendInitialsOn(ToCodePath(path), text, code);
  return code;
}

// options and maxLen go unchanged to either library. NameInitials passes 255 and the text loops
// pass kNoLimit.
std::string Code(Path path, std::string_view text, std::int32_t options,
                 std::int32_t maxLen) {
  if (path == Path::kBefore)
    return before::GetPinyinCode(text, options, maxLen);
  std::string code;
  AppendPinyinCodeOn(ToCodePath(path), text, options, maxLen, code);
  return code;
}

std::string ToGbk(Path path, std::string_view utf8) {
  if (path == Path::kBefore)
    return before::GbkFromUtf8(utf8).value();
  std::string gbk;
  AppendGbkFromUtf8On(ToBoundaryPath(path), utf8, gbk);
  return gbk;
}

std::string ToUtf8(Path path, std::string_view gbk) {
  if (path == Path::kBefore)
    return before::Utf8FromGbk(gbk);
  std::string utf8;
  AppendUtf8FromGbkOn(ToBoundaryPath(path), gbk, utf8);
  return utf8;
}

// Returns true once the state is marked skipped. The text is checked first, so a missing real-text
// mix hides every path. With Path::kScalar, only the text is checked.
bool Skip(benchmark::State& state, const Text& text, Path path) {
  if (text.gbk.empty()) {
    state.SkipWithError("no real-text mix: build the real-text target "
                        "(manpages-zh, fortunes-zh, gettext)");
    return true;
  }
  if (path == Path::kBefore && !before::Available()) {
    state.SkipWithError("configure with -DQORVANE_BENCH_BEFORE=<tree>");
    return true;
  }
  if (path == Path::kBlocks && !BlockPathSupported()) {
    state.SkipWithError("this CPU has no block loop");
    return true;
  }
  if (path == Path::kWide && !WideBlockPathSupported()) {
    state.SkipWithError("this CPU has no AVX-512 block loop");
    return true;
  }
  return false;
}

// Rates are per GBK byte and per UTF-8 character, for every input form. For example, a 10 MiB text
// run 50 times reports 524,288,000 bytes.
void Done(benchmark::State& state, std::size_t bytes, std::int64_t chars) {
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
  state.SetItemsProcessed(state.iterations() * chars);
}

// GBK in, code out; bytes are of the GBK text, items its characters.
void GbkLoop(benchmark::State& state, const Text& text, Path path,
             const std::function<std::string(Path, std::string_view)>& loop) {
  if (Skip(state, text, path))
    return;
  for (auto _ : state)
    benchmark::DoNotOptimize(loop(path, text.gbk));
  Done(state, text.gbk.size(), text.characters);
}

// UTF-8 in, code out in UTF-8, as the command line and the bindings do.
void RoundTrip(benchmark::State& state, const Text& text, Path path) {
  // The input is counted as GBK bytes, as in GbkLoop, so this rate compares directly with the
  // GBK-only loop.
  if (Skip(state, text, path))
    return;
  for (auto _ : state) {
    // All three steps (to GBK, initials, back to UTF-8) run on the same path, and each makes a new
    // string every iteration.
    const std::string gbk = ToGbk(path, text.utf8);
    benchmark::DoNotOptimize(ToUtf8(path, Convert(path, gbk)));
  }
  Done(state, text.gbk.size(), text.characters);
}

// The same in one pass, without the GBK text between (the library's
// default paths).
void InitialsOfUtf8(benchmark::State& state, const Text& text, bool reused) {
  // Only the text's presence is checked; the one-pass call takes no path.
  if (Skip(state, text, Path::kScalar))
    return;
  std::string kept;
  for (auto _ : state) {
    std::string fresh;
    // With reused set, kept carries its capacity from one iteration to the next, since clear()
    // frees nothing. fresh starts empty each time and grows again.
    std::string& code = reused ? kept : fresh;
    code.clear();
    AppendInitialsOfUtf8(text.utf8, code);
    benchmark::DoNotOptimize(code.data());
  }
  Done(state, text.gbk.size(), text.characters);
}

// 100,000 names in UTF-8, each into a fresh string: through GBK as the
// bindings did, and in one pass.
void NamesUtf8(benchmark::State& state, bool onePass) {
  // Converted to UTF-8 once, outside the timing, and the byte count below is of this UTF-8 form.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> utf8;
    for (const std::string& name : Names())
      utf8.push_back(Utf8FromGbk(name));
    return utf8;
  }();
  std::int64_t bytes = 0;
  for (const std::string& name : names)
    bytes += name.size();
  for (auto _ : state)
    for (const std::string& name : names) {
      std::string code;
      if (onePass) {
        AppendInitialsOfUtf8(name, code);
      } else {
        std::string gbk;
        AppendGbkFromUtf8(name, gbk);
        AppendUtf8FromGbk(ConvertToInitials(gbk), code);
      }
      benchmark::DoNotOptimize(code.data());
    }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(names.size()));
}

// A name at a time, each into a fresh string as a caller would make it;
// the loop is a template argument so that nothing stands between the two.
std::string NameInitials(Path p, std::string_view t) { return Code(p, t, 0, 255); }
// Caps the code at 255, as a caller coding one name would.
std::string NameSyllables(Path p, std::string_view t) {
  return Code(p, t, pcFullSyllable, 255);
}

// The public functions, as a caller codes a name with them.
std::string LibraryConvert(Path, std::string_view t) {
  return ConvertToInitials(t);
}
// These three ignore the Path they are given, so registering them with kBlocks only fills the
// argument.
std::string LibraryInitials(Path, std::string_view t) {
  return GetPinyinCode(t, 0, 255);
}
std::string LibrarySyllables(Path, std::string_view t) {
  return GetPinyinCode(t, pcFullSyllable, 255);
}

// Loop is a template argument, so it is called directly instead of through a std::function. The
// check is only for before; the names are always there.
template <std::string (*Loop)(Path, std::string_view)>
void NamesLoop(benchmark::State& state, Path path) {
  if (path == Path::kBefore && !before::Available())
    return state.SkipWithError("configure with -DQORVANE_BENCH_BEFORE=<tree>");
  std::int64_t bytes = 0;
  for (const std::string& name : Names())
    bytes += name.size();
  for (auto _ : state)
    for (const std::string& name : Names())
      benchmark::DoNotOptimize(Loop(path, name));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(Names().size()));
}

// iconv with a reused output buffer, the way a careful caller would use it.
void Iconv(benchmark::State& state, const Text& text, const char* to,
           const char* from) {
  if (Skip(state, text, Path::kScalar))
    return;
  // The input is chosen by the source encoding: UTF-8 for GbkFromUtf8 and GBK for Utf8FromGbk.
  const std::string& in = std::string_view(from) == "UTF-8" ? text.utf8 : text.gbk;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return state.SkipWithError("iconv_open failed");
  // Allows three output bytes per input byte plus slack, enough for a two-byte GBK character
  // turning into three UTF-8 bytes. It is allocated once outside the loop.
  std::string out(in.size() * 3 + 16, '\0');
  for (auto _ : state) {
    // Resets the descriptor's shift state so that each iteration starts as the first did.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // iconv stops at each character it cannot convert, so the loop resumes from where it stopped
    // until the input runs out.
    while (inLeft > 0) {
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) {
        // A character iconv cannot take: one "?" and on, as the library.
        if (outLeft == 0)
          break;
        *outPtr++ = '?', --outLeft;
        // Steps past the refused byte and then past any bytes of the form 10xxxxxx, the rest of a
        // UTF-8 sequence. If the output is full, the loop breaks with input left over.
        ++inPtr, --inLeft;
        while (inLeft > 0 && (static_cast<unsigned char>(*inPtr) & 0xC0) == 0x80)
          ++inPtr, --inLeft;
      }
    }
    // Keeps the output pointer alive so that the conversion is not optimized away.
    benchmark::DoNotOptimize(outPtr);
  }
  iconv_close(cd);
  Done(state, text.gbk.size(), text.characters);
}

// The same loops into one reused string, as AppendInitials and
// AppendPinyinCode allow: the loop without the fresh pages of a new result.
void Reused(benchmark::State& state, const Text& text, Path path,
            std::int32_t options) {
  // Before has no append-into form, so it is skipped with no error. A negative options value
  // selects ConvertToInitials instead of the pinyin code.
  if (Skip(state, text, path) || path == Path::kBefore)
    return;
  std::string code;
  for (auto _ : state) {
    code.clear();
    if (options < 0)
      AppendInitialsOn(ToCodePath(path), text.gbk, code);
    else
      AppendPinyinCodeOn(ToCodePath(path), text.gbk, options, kNoLimit, code);
    benchmark::DoNotOptimize(code.data());
  }
  Done(state, text.gbk.size(), text.characters);
}

// Copies the GBK text into a buffer made once, as a floor for any loop that reads the text and
// writes output.
void Memcpy(benchmark::State& state, const Text& text) {
  if (Skip(state, text, Path::kScalar))
    return;
  std::string out(text.gbk.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), text.gbk.data(), text.gbk.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the copy count as a store the compiler must keep.
    benchmark::ClobberMemory();
  }
  Done(state, text.gbk.size(), text.characters);
}

// Each name is built from parts, for example "Initials/real/blocks". All benchmarks are registered
// before main parses the flags, so filters apply to them as well.
void Register() {
  // Has no kWide, because the boundary functions have no wide path.
  const Path paths[] = {Path::kBefore, Path::kScalar, Path::kBlocks};
  // Holds functions rather than texts, so each text is built by the first benchmark that needs it,
  // not at registration.
  const std::pair<const char*, const Text& (*)()> texts[] = {
      {"real", RealText}, {"synthetic", SyntheticText}};
  using Loop = std::function<std::string(Path, std::string_view)>;
  // KeepAll7 passes options 7, labelled as keeping all; the others use 0 and pcFullSyllable.
  const std::pair<const char*, Loop> loops[] = {
      {"ConvertToInitials", [](Path p, std::string_view t) { return Convert(p, t); }},
      {"Initials", [](Path p, std::string_view t) { return Code(p, t, 0, kNoLimit); }},
      {"Syllables",
       [](Path p, std::string_view t) { return Code(p, t, pcFullSyllable, kNoLimit); }},
      {"KeepAll7",
       [](Path p, std::string_view t) { return Code(p, t, 7, kNoLimit); }},
  };
  const auto unit = benchmark::kMillisecond;
  const Path codePaths[] = {Path::kBefore, Path::kScalar, Path::kBlocks,
                            Path::kWide};
  for (const auto& [textName, text] : texts) {
    // The yardstick of the AVX2 loop: a plain branch-free block loop, run
    // only once it has given the library's bytes on the text.
    benchmark::RegisterBenchmark(
        (std::string("ConvertToInitials/") + textName + "/plain").c_str(),
        [text = text](benchmark::State& s) {
          // The plain loop is timed only after one full comparison with the scalar coder. A
          // mismatch skips the plain benchmark and leaves the rest of the run alone.
          const Text& t = text();
          if (Skip(s, t, Path::kScalar))
            return;
          if (!PlainBlockLoopSupported()) {
            s.SkipWithError("this CPU has no AVX2");
            return;
          }
          if (PlainBlockInitials(t.gbk) != Convert(Path::kScalar, t.gbk)) {
            s.SkipWithError("the plain block loop gives other bytes");
            return;
          }
          for (auto _ : s)
            benchmark::DoNotOptimize(PlainBlockInitials(t.gbk));
          Done(s, t.gbk.size(), t.characters);
        })->Unit(unit);
    // Crosses every coder with every path, before and wide included. Paths the CPU or build lacks
    // appear as skipped.
    for (const auto& [loopName, loop] : loops)
      for (Path path : codePaths)
        benchmark::RegisterBenchmark(
            (std::string(loopName) + "/" + textName + "/" + Name(path)).c_str(),
            [text = text, loop = loop, path](benchmark::State& s) {
              GbkLoop(s, text(), path, loop);
            })->Unit(unit);
    for (Path path : paths) {
      benchmark::RegisterBenchmark(
          (std::string("GbkFromUtf8/") + textName + "/" + Name(path)).c_str(),
          [text = text, path](benchmark::State& s) {
            const Text& t = text();
            if (Skip(s, t, path))
              return;
            for (auto _ : s)
              benchmark::DoNotOptimize(ToGbk(path, t.utf8));
            Done(s, t.gbk.size(), t.characters);
          })->Unit(unit);
      benchmark::RegisterBenchmark(
          (std::string("Utf8FromGbk/") + textName + "/" + Name(path)).c_str(),
          [text = text, path](benchmark::State& s) {
            const Text& t = text();
            if (Skip(s, t, path))
              return;
            for (auto _ : s)
              benchmark::DoNotOptimize(ToUtf8(path, t.gbk));
            Done(s, t.gbk.size(), t.characters);
          })->Unit(unit);
      benchmark::RegisterBenchmark(
          (std::string("RoundTripUtf8/") + textName + "/" + Name(path)).c_str(),
          [text = text, path](benchmark::State& s) { RoundTrip(s, text(), path); })
          ->Unit(unit);
    }
    // Registers one form with a fresh string per iteration and one with a string kept across
    // iterations.
    for (bool reused : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("InitialsOfUtf8/") + textName + (reused ? "/reused" : ""))
              .c_str(),
          [text = text, reused](benchmark::State& s) {
            InitialsOfUtf8(s, text(), reused);
          })->Unit(unit);
    for (Path path : {Path::kScalar, Path::kBlocks, Path::kWide})
      for (std::int32_t options : {-1, 0, 1}) {
        const char* loop = options < 0 ? "ConvertToInitials"
                           : options == 0 ? "Initials"
                                          : "Syllables";
        benchmark::RegisterBenchmark(
            (std::string(loop) + "/" + textName + "/" + Name(path) + "-reused")
                .c_str(),
            [text = text, path, options](benchmark::State& s) {
              Reused(s, text(), path, options);
            })->Unit(unit);
      }
    benchmark::RegisterBenchmark(
        (std::string("GbkFromUtf8/") + textName + "/iconv").c_str(),
        [text = text](benchmark::State& s) {
          // CP936 is the iconv name used for GBK, in both directions.
          Iconv(s, text(), "CP936", "UTF-8");
        })->Unit(unit);
    benchmark::RegisterBenchmark(
        (std::string("Utf8FromGbk/") + textName + "/iconv").c_str(),
        [text = text](benchmark::State& s) {
          Iconv(s, text(), "UTF-8", "CP936");
        })->Unit(unit);
    benchmark::RegisterBenchmark(
        (std::string("Memcpy/") + textName).c_str(),
        [text = text](benchmark::State& s) { Memcpy(s, text()); })->Unit(unit);
  }
  // The same function registered twice; the bool chooses one pass (true) or the way through GBK
  // (false).
  benchmark::RegisterBenchmark("RoundTripUtf8/names", NamesUtf8, false)->Unit(unit);
  benchmark::RegisterBenchmark("InitialsOfUtf8/names", NamesUtf8, true)->Unit(unit);
  benchmark::RegisterBenchmark("ConvertToInitials/names/library",
                               NamesLoop<LibraryConvert>, Path::kBlocks)
      ->Unit(unit);
  benchmark::RegisterBenchmark("Initials/names/library",
                               NamesLoop<LibraryInitials>, Path::kBlocks)
      ->Unit(unit);
  benchmark::RegisterBenchmark("Syllables/names/library",
                               NamesLoop<LibrarySyllables>, Path::kBlocks)
      ->Unit(unit);
  // Names with before, scalar and blocks only; kWide is not run on names.
  for (Path path : paths) {
    const std::string name = Name(path);
    benchmark::RegisterBenchmark(("ConvertToInitials/names/" + name).c_str(),
                                 NamesLoop<Convert>, path)->Unit(unit);
    benchmark::RegisterBenchmark(("Initials/names/" + name).c_str(),
                                 NamesLoop<NameInitials>, path)->Unit(unit);
    benchmark::RegisterBenchmark(("Syllables/names/" + name).c_str(),
                                 NamesLoop<NameSyllables>, path)->Unit(unit);
  }
}

} // namespace
} // namespace qorvane::bench

int main(int argc, char** argv) {
  qorvane::bench::Register();
  benchmark::Initialize(&argc, argv);
  // Stops with status 1 on any flag the benchmark library did not take.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
