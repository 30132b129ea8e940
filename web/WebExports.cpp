// What the web page calls in its WebAssembly module: pinyincode itself
// over bytes in memory, so that the page codes lines and CSV or TSV files
// exactly as the command does, in their own encoding; and the library's
// search by pinyin over the lines of its search box.
#include "cli/Messages.h"
#include "cli/PinyinCodeCli.h"

#include <qorvane/Match.h>
#include <qorvane/Request.h>

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string input, output, errors;

} // namespace

extern "C" {

// Room for the next run's input, bytes long; returns where JavaScript
// writes it.
EMSCRIPTEN_KEEPALIVE char* qorvane_web_input(std::uint32_t bytes) {
  try {
    input.resize(bytes);
    return input.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Runs pinyincode with the arguments at args (each ended by a NUL, count
// of them) on the input; returns its exit status (0, 1 when a line or row
// was refused, 2 for bad arguments), its output and its messages in
// qorvane_web_output() and qorvane_web_errors(), or -1 when memory ran out.
EMSCRIPTEN_KEEPALIVE int qorvane_web_run(const char* args, std::uint32_t count) {
  try {
    std::vector<std::string> arguments;
    for (std::uint32_t i = 0; i < count; ++i) {
      arguments.emplace_back(args);
      args += arguments.back().size() + 1;
    }
    // The page is in Chinese: pinyincode writes its messages in the words
    // of its own Chinese catalogue (cli/po/zh_CN.po, compiled in), as it
    // does for a user whose language is Chinese.
    static const bool chinese = [] {
      setenv("LANGUAGE", "zh_CN", 1);
      qorvane::StartMessages();
      return true;
    }();
    (void)chinese;
    std::istringstream in(input);
    std::string().swap(input);
    std::ostringstream out, err;
    const int status = qorvane::RunCli(arguments, in, out, err);
    output = out.str();
    errors = err.str();
    return status;
  } catch (const std::bad_alloc&) {
    output.clear();
    errors = "out of memory\n";
    return -1;
  }
}

// Searches the input's lines (UTF-8, each ended by LF) for the query, length
// bytes at query, by <qorvane/Match.h>: the output holds three words for
// each line that matches, its index and its first match's begin and end in
// code points. Returns how many lines matched; -2 when the rule refuses the
// query, with the request's reason in qorvane_web_errors() (the refused
// character counted from 1, as every host names it); -1 when memory ran
// out.
EMSCRIPTEN_KEEPALIVE int qorvane_web_search(const char* query,
                                            std::uint32_t length) {
  try {
    output.clear();
    qorvane::QueryProblem problem;
    const std::optional<qorvane::MatchQuery> parsed =
        qorvane::ParseQueryOfUtf8(std::string_view(query, length), &problem);
    if (!parsed) {
      errors = problem.message;
      return -2;
    }
    errors.clear();
    std::vector<std::uint32_t> found;
    const std::string_view lines(input);
    std::uint32_t line = 0;
    for (std::size_t begin = 0; begin < lines.size(); ++line) {
      const std::size_t end = std::min(lines.find('\n', begin), lines.size());
      if (const std::optional<qorvane::MatchSpan> span =
              qorvane::MatchUtf8(lines.substr(begin, end - begin), *parsed))
        found.insert(found.end(), {line, static_cast<std::uint32_t>(span->begin),
                                   static_cast<std::uint32_t>(span->end)});
      begin = end + 1;
    }
    std::string().swap(input);
    output.assign(reinterpret_cast<const char*>(found.data()),
                  found.size() * sizeof found[0]);
    return static_cast<int>(found.size() / 3);
  } catch (const std::bad_alloc&) {
    output.clear();
    errors = "out of memory\n";
    return -1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* qorvane_web_output() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t qorvane_web_output_size() {
  return static_cast<std::uint32_t>(output.size());
}
EMSCRIPTEN_KEEPALIVE const char* qorvane_web_errors() { return errors.c_str(); }

} // extern "C"
