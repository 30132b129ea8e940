// The functions that the JavaScript package calls in the WebAssembly
// module, over the core request (<qorvane/Request.h>): texts in, their
// codes out, in buffers that the module keeps, so that a call from
// JavaScript is one copy in and one copy out; the search of texts by a
// query; and a user's dictionary with its error. JavaScript writes its
// strings in UTF-8 (TextEncoder's form), so the texts take the UTF-8
// entries; the names of the reading modes, the refusal of another and the
// refusal of a query are the request's, handed to JavaScript as they are.
#include <qorvane/Match.h>
#include <qorvane/Readings.h>
#include <qorvane/Request.h>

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

// A query as JavaScript holds it, in UTF-16, for the message that refuses
// it: its UTF-8 form has lost a lone surrogate, which the message names.
std::u16string queryUnits;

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

// The statuses of a call beside 0 and a count: memory ran out; the
// request, the reading mode's name or the query was refused, with the
// request's own words in message.
constexpr int kOutOfMemory = -2;
constexpr int kInternalError = -3;
constexpr int kBadRequest = -101;
constexpr int kBadQuery = -100;
std::string message;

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

// Codes count texts packed at base, each one's end in ends, by the request
// into output, each code's end in outputEnds. Returns 0, kBadRequest with
// the request's problem in message, or kOutOfMemory.
int CodeTexts(const char* base, const std::uint32_t* ends, std::size_t count,
              const qorvane::CodeRequest& request) {
  try {
    // No text asks the request: an empty array is refused as one text is.
    if (count == 0 && !qorvane::RequestProblem(request).empty()) {
      message = qorvane::RequestProblem(request);
      return kBadRequest;
    }
    output.clear();
    outputEnds.resize(count);
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // JavaScript's encoder writes valid UTF-8 (a lone surrogate as
      // U+FFFD), so the text is never refused as such.
      switch (qorvane::AppendCodeOfUtf8(
          request, std::string_view(base + begin, ends[i] - begin), output)) {
      case qorvane::CodeStatus::kOk:
        break;
      case qorvane::CodeStatus::kInvalidRequest:
        message = qorvane::RequestProblem(request);
        return kBadRequest;
      case qorvane::CodeStatus::kInvalidText:
        return kInternalError;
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
    return kOutOfMemory;
  }
}

qorvane::CodeRequest RequestOf(int initials, std::int32_t options,
                               std::int32_t maxLen, int readings,
                               const qorvane::UserDictionary* dictionary) {
  qorvane::CodeRequest request;
  request.kind = initials ? qorvane::CodeKind::kInitials
                          : qorvane::CodeKind::kPinyinCode;
  request.options = options;
  request.maxLen = maxLen;
  request.mode = static_cast<qorvane::ReadingMode>(readings);
  request.dictionary = dictionary;
  return request;
}

// Searches count - 1 texts packed at base, each one's end in ends, for the
// query that comes first there, parsed once: with where (for one text) the
// span of its first match, else the indices of the texts that match, go
// into lastCall. Returns how many texts matched, kBadQuery (JavaScript
// then asks qorvane_js_query_problem for the words), or kOutOfMemory.
int SearchTexts(const char* base, const std::uint32_t* ends, std::size_t count,
                int flags, int where) {
  if (count == 0)
    return kInternalError;
  try {
    // The last query is kept parsed: a caller that matches text after text
    // by the same query, as a search box does, parses it once.
    static std::string lastQueryText;
    static std::optional<qorvane::MatchQuery> query;
    const std::string_view queryText(base, ends[0]);
    if (!query || queryText != lastQueryText) {
      query.reset();
      query = qorvane::ParseQueryOfUtf8(queryText);
      if (!query)
        return kBadQuery;
      lastQueryText = queryText;
    }
    matched.clear();
    qorvane::MatchSpan span;
    for (std::size_t i = 1; i < count; ++i) {
      const std::string_view text(base + ends[i - 1], ends[i] - ends[i - 1]);
      bool found;
      if (where) {
        const std::optional<qorvane::MatchSpan> at =
            qorvane::MatchUtf8(text, *query, static_cast<unsigned>(flags));
        found = at.has_value();
        if (found)
          span = *at;
      } else {
        found =
            qorvane::MatchesUtf8(text, *query, static_cast<unsigned>(flags));
      }
      if (found)
        matched.push_back(static_cast<std::uint32_t>(i - 1));
    }
    lastCall[0] = where ? static_cast<std::uint32_t>(span.begin)
                        : static_cast<std::uint32_t>(
                              reinterpret_cast<std::uintptr_t>(matched.data()));
    lastCall[1] = where ? static_cast<std::uint32_t>(span.end)
                        : static_cast<std::uint32_t>(matched.size());
    lastCall[3] = HasReplacement(base + ends[0], ends[count - 1] - ends[0]);
    return static_cast<int>(matched.size());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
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

// The mode named by the length bytes of UTF-8 in the short text's room, as
// the request reads the name, or -1 with the request's refusal in the
// message.
EMSCRIPTEN_KEEPALIVE int qorvane_js_reading_mode(std::uint32_t length) {
  if (const std::optional<qorvane::ReadingMode> mode =
          length <= kShortInput ? qorvane::ReadingModeFromName(
                                      std::string_view(shortInput, length))
                                : std::nullopt)
    return static_cast<int>(*mode);
  try {
    message = qorvane::UnknownReadingModeMessage();
  } catch (const std::bad_alloc&) {
    message.clear();
  }
  return -1;
}

// Codes the texts of the input: the initials when initials is not 0, else
// the pinyin code under options and maxLen, in the mode that
// qorvane_js_reading_mode gave (CodeTexts).
EMSCRIPTEN_KEEPALIVE int
qorvane_js_code(int initials, std::int32_t options, std::int32_t maxLen,
                int readings, const qorvane::UserDictionary* dictionary) {
  return CodeTexts(input.data(), inputEnds.data(), inputEnds.size(),
                   RequestOf(initials, options, maxLen, readings, dictionary));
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
                    const qorvane::UserDictionary* dictionary) {
  return CodeTexts(shortInput, &length, 1,
                   RequestOf(initials, options, maxLen, readings, dictionary));
}

// Searches the input's texts after its first, the query (SearchTexts).
EMSCRIPTEN_KEEPALIVE int qorvane_js_search(int flags, int where) {
  return SearchTexts(input.data(), inputEnds.data(), inputEnds.size(), flags,
                     where);
}

// The same for a query of queryLength bytes and a text of textLength bytes
// after it in the short text's room.
EMSCRIPTEN_KEEPALIVE int qorvane_js_search_one(std::uint32_t queryLength,
                                               std::uint32_t textLength,
                                               int flags, int where) {
  const std::uint32_t ends[2] = {queryLength, queryLength + textLength};
  return SearchTexts(shortInput, ends, 2, flags, where);
}

// Room for a refused query's units; JavaScript writes them there and asks
// qorvane_js_query_problem why the request refuses it.
EMSCRIPTEN_KEEPALIVE char16_t* qorvane_js_query_units(std::uint32_t units) {
  try {
    queryUnits.resize(units);
    return queryUnits.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The message (qorvane_js_message) and the index of the refused unit
// (returned, or -1 when the query is too long) for the query's units.
EMSCRIPTEN_KEEPALIVE int qorvane_js_query_problem() {
  try {
    qorvane::QueryProblem problem;
    if (qorvane::ParseQueryOfUtf16(queryUnits, &problem)) {
      message.clear();
      return -2;
    }
    message = problem.message;
    return problem.position == 0 ? -1 : static_cast<int>(problem.offset);
  } catch (const std::bad_alloc&) {
    message = "out of memory";
    return -2;
  }
}

EMSCRIPTEN_KEEPALIVE const char* qorvane_js_message() {
  return message.c_str();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* qorvane_js_last_call() { return lastCall; }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* qorvane_js_output_ends() {
  return outputEnds.data();
}

// A user's dictionary from the UTF-8 input's first text, or null: then
// qorvane_js_dictionary_error_line and _message say where and why.
EMSCRIPTEN_KEEPALIVE qorvane::UserDictionary* qorvane_js_dictionary_new() {
  const std::string_view text(input.data(),
                              inputEnds.empty() ? 0 : inputEnds[0]);
  try {
    std::optional<qorvane::UserDictionary> parsed = qorvane::ParseUserDictionary(
        text, qorvane::DictionaryEncoding::kUtf8, dictionaryError);
    if (parsed)
      return new qorvane::UserDictionary(std::move(*parsed));
  } catch (const std::bad_alloc&) {
    dictionaryError = {0, "out of memory"};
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
qorvane_js_dictionary_free(qorvane::UserDictionary* dictionary) {
  delete dictionary;
}

} // extern "C"
