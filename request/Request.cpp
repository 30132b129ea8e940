#include <qorvane/Request.h>

#include "Utf16.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace qorvane {
namespace {

// What a held result was made for. The dictionary is kept by value: its
// phrases stay alive while the result is held, so no other dictionary can
// be made at their address and be taken for this one.
struct HeldRequest {
  CodeKind kind{};
  std::int32_t options = 0, maxLen = 0;
  ReadingMode mode{};
  UserDictionary dictionary;
  TextEncoding encoding{};
};

bool SameRequest(const HeldRequest& held, const CodeRequest& request,
                 TextEncoding encoding) {
  const void* phrases =
      request.dictionary ? request.dictionary->phrases.get() : nullptr;
  return held.kind == request.kind && held.options == request.options &&
         held.maxLen == request.maxLen && held.mode == request.mode &&
         held.dictionary.phrases.get() == phrases && held.encoding == encoding;
}

// The strings a thread codes in, kept from call to call (see kKeptScratch),
// and the result held for a size query with what it was made of.
struct Scratch {
  std::string gbk, gbkCode;   // the UTF-8 entry's round trip
  std::string utf8, utf8Code; // the UTF-16 entry's
  std::string result;         // CodeIntoBuffer's
  bool held = false;
  HeldRequest heldRequest;
  std::string heldText, heldResult;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void Trim(std::string& s) {
  if (s.capacity() > kKeptScratch)
    std::string().swap(s);
}

void Release(Scratch& s) {
  s.held = false;
  s.heldRequest.dictionary = {};
  s.heldText.clear();
  s.heldResult.clear();
  Trim(s.heldText);
  Trim(s.heldResult);
}

// The code of GBK text, the request being sound.
void AppendGbk(const CodeRequest& r, std::string_view gbk, std::string& code) {
  switch (r.kind) {
  case CodeKind::kInitials:
    if (r.mode == ReadingMode::kLegacy)
      AppendInitials(gbk, code);
    else
      AppendInitials(gbk, r.mode, code, r.dictionary);
    return;
  case CodeKind::kPinyinCode:
    if (r.mode == ReadingMode::kLegacy)
      AppendPinyinCode(gbk, r.options, r.maxLen, code);
    else
      AppendPinyinCode(gbk, r.options, r.maxLen, r.mode, code, r.dictionary);
    return;
  case CodeKind::kSearchKey:
    code += SearchKeyGbk(gbk);
    return;
  }
}

// The code of UTF-8 text, the request being sound: the legacy initials and
// the search key in one pass, the rest through GBK in the thread's scratch.
CodeStatus AppendUtf8(const CodeRequest& r, std::string_view utf8,
                      std::string& code, std::size_t* invalidAt) {
  if (r.kind == CodeKind::kSearchKey) {
    code += SearchKeyUtf8(utf8);
    return CodeStatus::kOk;
  }
  bool valid;
  if (r.kind == CodeKind::kInitials && r.mode == ReadingMode::kLegacy) {
    valid = AppendInitialsOfUtf8(utf8, code);
  } else {
    Scratch& s = ThreadScratch();
    s.gbk.clear();
    valid = AppendGbkFromUtf8(utf8, s.gbk);
    if (valid) {
      s.gbkCode.clear();
      AppendGbk(r, s.gbk, s.gbkCode);
      AppendUtf8FromGbk(s.gbkCode, code);
    }
    Trim(s.gbk);
    Trim(s.gbkCode);
  }
  if (valid)
    return CodeStatus::kOk;
  if (invalidAt)
    *invalidAt = FindInvalidUtf8(utf8);
  return CodeStatus::kInvalidText;
}

ptrdiff_t Deliver(std::string_view result, char* out, std::size_t outSize) {
  if (outSize > result.size()) {
    if (!result.empty())
      std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
  } else if (outSize > 0) {
    out[0] = '\0';
  }
  return static_cast<ptrdiff_t>(result.size());
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string RefusedQuery(std::size_t offset, const std::string& shown) {
  return "character " + std::to_string(offset + 1) + " of the query, " +
         shown + ", is no ASCII letter, digit, space or apostrophe";
}

std::string TooLongQuery() {
  return "the query has more than " + std::to_string(kMaxQueryLetters) +
         " letters and digits";
}

// The query parsed, with the problem's message made by show, which names
// the character at the refused offset as the host holds it.
template <typename Show>
std::optional<MatchQuery> ParseQuery(std::string_view ascii,
                                     QueryProblem* problem, Show show) {
  MatchQueryError error;
  std::optional<MatchQuery> query = ParseMatchQuery(ascii, &error);
  if (!query && problem) {
    if (error.offset < ascii.size())
      *problem = {error.offset + 1, RefusedQuery(error.offset, show(error.offset))};
    else
      *problem = {0, TooLongQuery()};
  }
  return query;
}

} // namespace

std::string UnknownReadingModeMessage() {
  return "readings must be 'legacy', 'phrases', 'names' or 'all'";
}

std::string RequestProblem(const CodeRequest& request) {
  if (request.kind == CodeKind::kSearchKey &&
      request.mode != ReadingMode::kLegacy)
    return "the search key is made by every reading at once, in no reading "
           "mode";
  if (request.dictionary && request.mode == ReadingMode::kLegacy)
    return "a dictionary needs readings 'phrases', 'names' or 'all'";
  return {};
}

std::string InvalidUtf8Message(std::size_t offset) {
  return "not valid UTF-8 at byte " + std::to_string(offset + 1);
}

std::string InvalidUtf16Message(std::size_t unit) {
  return "not valid UTF-16: a lone surrogate at unit " +
         std::to_string(unit + 1);
}

CodeStatus AppendCodeOfGbk(const CodeRequest& request, std::string_view gbk,
                           std::string& code) {
  if (!RequestProblem(request).empty())
    return CodeStatus::kInvalidRequest;
  AppendGbk(request, gbk, code);
  return CodeStatus::kOk;
}

CodeStatus AppendCodeOfUtf8(const CodeRequest& request, std::string_view utf8,
                            std::string& code, std::size_t* invalidAt) {
  if (!RequestProblem(request).empty())
    return CodeStatus::kInvalidRequest;
  return AppendUtf8(request, utf8, code, invalidAt);
}

CodeStatus AppendCodeOfUtf16(const CodeRequest& request,
                             std::u16string_view utf16, std::u16string& code,
                             std::size_t* invalidAt) {
  if (!RequestProblem(request).empty())
    return CodeStatus::kInvalidRequest;
  Scratch& s = ThreadScratch();
  s.utf8.clear();
  const std::size_t lone = AppendUtf8OfUtf16(utf16, s.utf8);
  CodeStatus status = CodeStatus::kOk;
  if (lone != std::u16string_view::npos &&
      request.kind != CodeKind::kSearchKey) {
    if (invalidAt)
      *invalidAt = lone;
    status = CodeStatus::kInvalidText;
  } else {
    s.utf8Code.clear();
    AppendUtf8(request, s.utf8, s.utf8Code, nullptr); // valid but for 0xFF
    AppendUtf16OfUtf8(s.utf8Code, code);
  }
  Trim(s.utf8);
  Trim(s.utf8Code);
  return status;
}

std::optional<UserDictionary>
ParseUserDictionaryOfUtf16(std::u16string_view text, DictionaryError& error) {
  std::string utf8;
  AppendUtf8OfUtf16(text, utf8);
  return ParseUserDictionary(utf8, DictionaryEncoding::kUtf8, error);
}

std::ptrdiff_t CodeIntoBuffer(const CodeRequest& request,
                              TextEncoding encoding, std::string_view text,
                              char* out, std::size_t outSize) {
  std::ptrdiff_t length;
  try {
    Scratch& s = ThreadScratch();
    if (s.held && SameRequest(s.heldRequest, request, encoding) &&
        s.heldText == text) {
      length = Deliver(s.heldResult, out, outSize);
      if (outSize > s.heldResult.size())
        Release(s);
      return length;
    }
    Release(s);
    if (!RequestProblem(request).empty()) {
      length = kBufferInvalidRequest;
    } else {
      s.result.clear();
      if (encoding == TextEncoding::kGbk ||
          AppendUtf8(request, text, s.result, nullptr) == CodeStatus::kOk) {
        if (encoding == TextEncoding::kGbk)
          AppendGbk(request, text, s.result);
        length = Deliver(s.result, out, outSize);
        if (outSize <= s.result.size()) {
          // Held as it is, whatever its size; the copy of the text is what
          // tells the next call that it asks for this result.
          s.heldText.assign(text);
          s.heldRequest = {request.kind, request.options, request.maxLen,
                           request.mode,
                           request.dictionary ? *request.dictionary
                                              : UserDictionary{},
                           encoding};
          s.heldResult.swap(s.result);
          s.held = true;
        }
      } else {
        length = kBufferInvalidText;
      }
      Trim(s.result);
    }
  } catch (const std::bad_alloc&) {
    Release(ThreadScratch());
    length = kBufferOutOfMemory;
  } catch (...) {
    Release(ThreadScratch());
    length = kBufferInternalError;
  }
  if (length < 0 && outSize > 0)
    out[0] = '\0';
  return length;
}

std::optional<MatchQuery> ParseQueryOfUtf8(std::string_view query,
                                           QueryProblem* problem) {
  return ParseQuery(query, problem, [&](std::size_t at) {
    const auto lead = static_cast<unsigned char>(query[at]);
    if (lead < 0x80)
      return "'" + std::string(1, static_cast<char>(lead)) + "'";
    const std::string_view rest = query.substr(at);
    const std::size_t bad = FindInvalidUtf8(rest);
    // A surrogate written as UTF-8 (Python's surrogatepass) is named as
    // the unit it is; any other invalid byte as itself.
    if (lead == 0xED && rest.size() >= 3 &&
        (static_cast<unsigned char>(rest[1]) & 0xE0) == 0xA0)
      return Hex("U+%04X", 0xD000u |
                               (static_cast<unsigned char>(rest[1]) & 0x3Fu) << 6 |
                               (static_cast<unsigned char>(rest[2]) & 0x3Fu));
    if (bad == 0)
      return Hex("0x%02X", lead);
    std::u16string unit;
    // The character is valid: its code point from its UTF-16 form.
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    AppendUtf16OfUtf8(rest.substr(0, length), unit);
    const char32_t c =
        unit.size() == 2
            ? 0x10000 + ((unit[0] - 0xD800u) << 10) + (unit[1] - 0xDC00u)
            : unit[0];
    return Hex("U+%04X", static_cast<unsigned>(c));
  });
}

std::optional<MatchQuery> ParseQueryOfUtf16(std::u16string_view query,
                                            QueryProblem* problem) {
  // The rule takes ASCII only, so the units become bytes one for one (any
  // other unit as 0xFF, which it refuses), and the refused byte's offset is
  // its unit's.
  std::string ascii(query.size(), '\xFF');
  for (std::size_t i = 0; i < query.size(); ++i)
    if (query[i] < 0x80)
      ascii[i] = static_cast<char>(query[i]);
  return ParseQuery(ascii, problem, [&](std::size_t at) {
    const char16_t c = query[at];
    if (c < 0x80)
      return "'" + std::string(1, static_cast<char>(c)) + "'";
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < query.size() &&
        query[at + 1] >= 0xDC00 && query[at + 1] <= 0xDFFF)
      return Hex("U+%04X", 0x10000 + ((c - 0xD800u) << 10) +
                               (query[at + 1] - 0xDC00u));
    return Hex("U+%04X", c);
  });
}

std::optional<MatchSpan> MatchUtf16(std::u16string_view text,
                                    const MatchQuery& query, unsigned flags) {
  Scratch& s = ThreadScratch();
  s.utf8.clear();
  AppendUtf8OfUtf16(text, s.utf8);
  const std::optional<MatchSpan> span = MatchUtf8(s.utf8, query, flags);
  Trim(s.utf8);
  return span;
}

bool MatchesUtf16(std::u16string_view text, const MatchQuery& query,
                  unsigned flags) {
  Scratch& s = ThreadScratch();
  s.utf8.clear();
  AppendUtf8OfUtf16(text, s.utf8);
  const bool matches = MatchesUtf8(s.utf8, query, flags);
  Trim(s.utf8);
  return matches;
}

} // namespace qorvane
