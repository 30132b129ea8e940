// The functions that the JavaScript package calls in the WebAssembly
// module, over the C++ library: texts in, their codes out, in buffers that
// the module keeps, so that a call from JavaScript is one copy in and one
// copy out; and a user's dictionary with its error.
#include <qorvane/qorvane.h>
#include <qorvane/qorvane_c.h>

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The texts of a call of many, packed in UTF-8 (JavaScript writes them in
// place), each one's end in inputEnds; a short text's own room, which
// never moves; the codes of the last call, packed the same way.
std::string input, output, gbk, code;
std::vector<std::uint32_t> inputEnds, outputEnds;
constexpr std::size_t kShortInput = 4096;
char shortInput[kShortInput];

// What the last call made, for JavaScript to read in one go: where the
// codes are, their size, whether they are all ASCII (a byte a UTF-16 unit,
// so that JavaScript may cut one string rather than decode each), and
// whether the input held U+FFFD, which is also what JavaScript's encoders
// write for a lone surrogate: only then does JavaScript look for one.
std::uint32_t lastCall[4];

qorvane::DictionaryError dictionaryError;

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

// Codes count texts packed at base, each one's end in ends: the initials
// when initials is not 0, else the pinyin code under options and maxLen;
// readings is a mode of <qorvane/qorvane_c.h>. Returns 0, or
// QORVANE_INVALID_UTF8 with the index of the text in *bad, or
// QORVANE_OUT_OF_MEMORY.
int CodeTexts(const char* base, const std::uint32_t* ends, std::size_t count,
              int initials, std::int32_t options, std::int32_t maxLen,
              int readings, const qorvane::UserDictionary* dictionary,
              std::uint32_t* bad) {
  try {
    const auto mode = static_cast<qorvane::ReadingMode>(readings);
    output.clear();
    outputEnds.resize(count);
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view text(base + begin, ends[i] - begin);
      begin = ends[i];
      if (initials && mode == qorvane::ReadingMode::kLegacy) {
        if (!qorvane::AppendInitialsOfUtf8(text, output)) {
          *bad = static_cast<std::uint32_t>(i);
          return QORVANE_INVALID_UTF8;
        }
      } else {
        gbk.clear();
        if (!qorvane::AppendGbkFromUtf8(text, gbk)) {
          *bad = static_cast<std::uint32_t>(i);
          return QORVANE_INVALID_UTF8;
        }
        code.clear();
        if (initials)
          qorvane::AppendInitials(gbk, mode, code, dictionary);
        else
          qorvane::AppendPinyinCode(gbk, options, maxLen, mode, code,
                                    dictionary);
        qorvane::AppendUtf8FromGbk(code, output);
      }
      outputEnds[i] = static_cast<std::uint32_t>(output.size());
    }
    lastCall[0] = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(output.data()));
    lastCall[1] = static_cast<std::uint32_t>(output.size());
    lastCall[2] = IsAscii(output);
    lastCall[3] = std::string_view(base, count == 0 ? 0 : ends[count - 1])
                      .find("\xEF\xBF\xBD") != std::string_view::npos;
    return 0;
  } catch (const std::bad_alloc&) {
    return QORVANE_OUT_OF_MEMORY;
  }
}

} // namespace

extern "C" {

// Room for count texts of bytes in all; returns where JavaScript writes
// them, and qorvane_js_input_ends() where it writes each one's end.
EMSCRIPTEN_KEEPALIVE char* qorvane_js_input(std::uint32_t bytes,
                                            std::uint32_t count) {
  try {
    input.resize(bytes);
    inputEnds.resize(count);
    return input.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* qorvane_js_input_ends() {
  return inputEnds.data();
}

// Codes the texts of the input (CodeTexts).
EMSCRIPTEN_KEEPALIVE int qorvane_js_code(int initials, std::int32_t options,
                                         std::int32_t maxLen, int readings,
                                         const qorvane::UserDictionary* dictionary,
                                         std::uint32_t* bad) {
  return CodeTexts(input.data(), inputEnds.data(), inputEnds.size(), initials,
                   options, maxLen, readings, dictionary, bad);
}

// A short text's room, of kShortInput bytes, and the code of the length
// bytes written there: for the commonest case, a name, one call.
EMSCRIPTEN_KEEPALIVE char* qorvane_js_short_input() { return shortInput; }
EMSCRIPTEN_KEEPALIVE std::uint32_t qorvane_js_short_room() {
  return kShortInput;
}

EMSCRIPTEN_KEEPALIVE int
qorvane_js_code_one(std::uint32_t length, int initials, std::int32_t options,
                    std::int32_t maxLen, int readings,
                    const qorvane::UserDictionary* dictionary,
                    std::uint32_t* bad) {
  return CodeTexts(shortInput, &length, 1, initials, options, maxLen, readings,
                   dictionary, bad);
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* qorvane_js_last_call() { return lastCall; }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* qorvane_js_output_ends() {
  return outputEnds.data();
}

// A user's dictionary from the UTF-8 input's first text, or null: then
// qorvane_js_dictionary_error_line and _message say where and why.
EMSCRIPTEN_KEEPALIVE qorvane::UserDictionary* qorvane_js_dictionary_new() {
  try {
    dictionaryError = {};
    std::optional<qorvane::UserDictionary> parsed = qorvane::ParseUserDictionary(
        std::string_view(input.data(), inputEnds.empty() ? 0 : inputEnds[0]),
        qorvane::DictionaryEncoding::kUtf8, dictionaryError);
    return parsed ? new qorvane::UserDictionary(std::move(*parsed)) : nullptr;
  } catch (const std::bad_alloc&) {
    dictionaryError = {0, "out of memory"};
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE std::uint32_t qorvane_js_dictionary_error_line() {
  return static_cast<std::uint32_t>(dictionaryError.line);
}
EMSCRIPTEN_KEEPALIVE const char* qorvane_js_dictionary_error_message() {
  return dictionaryError.message.c_str();
}

EMSCRIPTEN_KEEPALIVE void
qorvane_js_dictionary_free(qorvane::UserDictionary* dictionary) {
  delete dictionary;
}

} // extern "C"
