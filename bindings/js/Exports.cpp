// The functions that the JavaScript package calls in the WebAssembly
// module, over the C interface: texts in, their codes out, in buffers that
// the module keeps, so that a call from JavaScript is one copy in and one
// copy out; the search of texts by a query; and a user's dictionary with
// its error.
#include <qorvane/qorvane.h>
#include <qorvane/qorvane_c.h>

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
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
// write for a lone surrogate: only then does JavaScript look for one. A
// search puts the match's begin and end in the first two, or where the
// indices of the texts that matched are and their count.
std::uint32_t lastCall[4];

// The indices of the texts that the last search matched.
std::vector<std::uint32_t> matched;

// A search's status when the rule refuses its query, beside the C
// interface's errors; the refused byte's offset is then in *bad.
constexpr int kBadQuery = -100;

qorvane::DictionaryError dictionaryError;

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

bool HasReplacement(const char* base, std::size_t size) {
  return std::string_view(base, size).find("\xEF\xBF\xBD") !=
         std::string_view::npos;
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
    lastCall[3] = HasReplacement(base, count == 0 ? 0 : ends[count - 1]);
    return 0;
  } catch (const std::bad_alloc&) {
    return QORVANE_OUT_OF_MEMORY;
  }
}

// Searches count - 1 texts packed at base, each one's end in ends, for the
// query that comes first there, parsed once: with where (for one text) the
// span of its first match, else the indices of the texts that match, go
// into lastCall. Returns how many texts matched, or kBadQuery, or the C
// interface's error.
int SearchTexts(const char* base, const std::uint32_t* ends, std::size_t count,
                int flags, int where, std::uint32_t* bad) {
  if (count == 0)
    return QORVANE_INVALID_ARGUMENT;
  try {
    // The last query is kept parsed: a caller that matches text after text
    // by the same query, as a search box does, parses it once.
    static std::string lastQueryText;
    static std::unique_ptr<qorvane_query, void (*)(qorvane_query*)> query(
        nullptr, qorvane_query_free);
    const std::string_view queryText(base, ends[0]);
    if (!query || queryText != lastQueryText) {
      std::size_t offset = 0;
      std::unique_ptr<qorvane_query, void (*)(qorvane_query*)> parsed(
          qorvane_query_new(base, ends[0], &offset), qorvane_query_free);
      if (!parsed) {
        if (offset == SIZE_MAX)
          return QORVANE_OUT_OF_MEMORY;
        *bad = static_cast<std::uint32_t>(offset);
        return kBadQuery;
      }
      lastQueryText = queryText;
      query = std::move(parsed);
    }
    matched.clear();
    std::size_t begin = 0, end = 0;
    for (std::size_t i = 1; i < count; ++i) {
      const int found = qorvane_match_utf8(
          base + ends[i - 1], ends[i] - ends[i - 1], query.get(), flags,
          where ? &begin : nullptr, where ? &end : nullptr);
      if (found < 0)
        return found;
      if (found)
        matched.push_back(static_cast<std::uint32_t>(i - 1));
    }
    lastCall[0] = where ? static_cast<std::uint32_t>(begin)
                        : static_cast<std::uint32_t>(
                              reinterpret_cast<std::uintptr_t>(matched.data()));
    lastCall[1] = where ? static_cast<std::uint32_t>(end)
                        : static_cast<std::uint32_t>(matched.size());
    lastCall[3] = HasReplacement(base + ends[0], ends[count - 1] - ends[0]);
    return static_cast<int>(matched.size());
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

// Searches the input's texts after its first, the query (SearchTexts).
EMSCRIPTEN_KEEPALIVE int qorvane_js_search(int flags, int where,
                                           std::uint32_t* bad) {
  return SearchTexts(input.data(), inputEnds.data(), inputEnds.size(), flags,
                     where, bad);
}

// The same for a query of queryLength bytes and a text of textLength bytes
// after it in the short text's room.
EMSCRIPTEN_KEEPALIVE int qorvane_js_search_one(std::uint32_t queryLength,
                                               std::uint32_t textLength,
                                               int flags, int where,
                                               std::uint32_t* bad) {
  const std::uint32_t ends[2] = {queryLength, queryLength + textLength};
  return SearchTexts(shortInput, ends, 2, flags, where, bad);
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
