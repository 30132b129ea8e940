// The functions that the JavaScript package calls in the WebAssembly
// module, over the C interface: texts in, their codes out, in buffers that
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
std::string input, output;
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

// The code of one text through the C interface, appended to output: a
// first call into room that a code seldom outgrows, and where it does, a
// second one with room enough, which hands over the result the first kept.
ptrdiff_t AppendCode(std::string_view text, int initials, std::int32_t options,
                     std::int32_t maxLen, int readings,
                     const qorvane_dictionary* dictionary) {
  const std::size_t at = output.size();
  std::size_t room = 2 * text.size() + 16;
  for (;;) {
    output.resize(at + room);
    const ptrdiff_t length =
        initials ? qorvane_initials_readings_utf8(text.data(), text.size(),
                                                  readings, dictionary,
                                                  output.data() + at, room)
                 : qorvane_code_readings_utf8(text.data(), text.size(), options,
                                              maxLen, readings, dictionary,
                                              output.data() + at, room);
    if (length >= 0 && static_cast<std::size_t>(length) >= room) {
      room = static_cast<std::size_t>(length) + 1;
      continue;
    }
    output.resize(length < 0 ? at : at + static_cast<std::size_t>(length));
    return length;
  }
}

// Codes count texts packed at base, each one's end in ends: the initials
// when initials is not 0, else the pinyin code under options and maxLen;
// readings is a mode of <qorvane/qorvane_c.h>. Returns 0, or the C
// interface's error with the index of the text in *bad.
int CodeTexts(const char* base, const std::uint32_t* ends, std::size_t count,
              int initials, std::int32_t options, std::int32_t maxLen,
              int readings, const qorvane_dictionary* dictionary,
              std::uint32_t* bad) {
  try {
    output.clear();
    outputEnds.resize(count);
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const ptrdiff_t length =
          AppendCode(std::string_view(base + begin, ends[i] - begin), initials,
                     options, maxLen, readings, dictionary);
      if (length < 0) {
        *bad = static_cast<std::uint32_t>(i);
        return static_cast<int>(length);
      }
      begin = ends[i];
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
                                         const qorvane_dictionary* dictionary,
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
                    const qorvane_dictionary* dictionary, std::uint32_t* bad) {
  return CodeTexts(shortInput, &length, 1, initials, options, maxLen, readings,
                   dictionary, bad);
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* qorvane_js_last_call() { return lastCall; }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* qorvane_js_output_ends() {
  return outputEnds.data();
}

// A user's dictionary from the UTF-8 input's first text, or null: then
// qorvane_js_dictionary_error_line and _message say where and why (the C
// interface gives the line; the message comes from parsing it once more).
EMSCRIPTEN_KEEPALIVE qorvane_dictionary* qorvane_js_dictionary_new() {
  const std::string_view text(input.data(),
                              inputEnds.empty() ? 0 : inputEnds[0]);
  std::size_t line = 0;
  qorvane_dictionary* dictionary =
      qorvane_dictionary_new(text.data(), text.size(), 0, &line);
  if (dictionary != nullptr)
    return dictionary;
  try {
    dictionaryError = {line, "out of memory"};
    if (line != 0)
      qorvane::ParseUserDictionary(text, qorvane::DictionaryEncoding::kUtf8,
                                   dictionaryError);
  } catch (const std::bad_alloc&) {
    dictionaryError = {line, "out of memory"};
  }
  return nullptr;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t qorvane_js_dictionary_error_line() {
  return static_cast<std::uint32_t>(dictionaryError.line);
}
EMSCRIPTEN_KEEPALIVE const char* qorvane_js_dictionary_error_message() {
  return dictionaryError.message.c_str();
}

EMSCRIPTEN_KEEPALIVE void
qorvane_js_dictionary_free(qorvane_dictionary* dictionary) {
  qorvane_dictionary_free(dictionary);
}

} // extern "C"
