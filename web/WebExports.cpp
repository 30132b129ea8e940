// What the web page calls in its WebAssembly module: pinyincode itself
// over bytes in memory, so that the page codes lines and CSV or TSV files
// exactly as the command does, in their own encoding.
#include "PinyinCodeCli.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <string>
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

EMSCRIPTEN_KEEPALIVE const char* qorvane_web_output() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t qorvane_web_output_size() {
  return static_cast<std::uint32_t>(output.size());
}
EMSCRIPTEN_KEEPALIVE const char* qorvane_web_errors() { return errors.c_str(); }

} // extern "C"
