#include <qorvane/Request.h>

#include "codepage/Utf8Char.h"
#include "request/Utf16.h"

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

std::string RefusedQuery(std::size_t position, const std::string& shown) {
  return "character " + std::to_string(position) + " of the query, " + shown +
         ", is no hanzi, ASCII letter, digit, space or apostrophe";
}

// The character that starts at byte at of a query in UTF-8, as a message
// shows it: ASCII quoted, a code point as U+XXXX, a surrogate written as
// UTF-8 (Python's surrogatepass, the UTF-16 entry's lone units) as the unit
// it is, any other invalid byte as itself.
std::string ShownUtf8(std::string_view query, std::size_t at) {
  const auto lead = static_cast<unsigned char>(query[at]);
  if (lead < 0x80)
    return "'" + std::string(1, static_cast<char>(lead)) + "'";
  const std::string_view rest = query.substr(at);
  if (lead == 0xED && rest.size() >= 3 &&
      (static_cast<unsigned char>(rest[1]) & 0xE0) == 0xA0)
    return Hex("U+%04X", 0xD000u |
                             (static_cast<unsigned char>(rest[1]) & 0x3Fu) << 6 |
                             (static_cast<unsigned char>(rest[2]) & 0x3Fu));
  char32_t c;
  if (DecodeUtf8(rest, 0, c) == 0)
    return Hex("0x%02X", lead);
  return Hex("U+%04X", static_cast<unsigned>(c));
}

// The query of UTF-8 text parsed, its problem (when asked) with the
// refused character's position in code points and offset in bytes.
std::optional<MatchQuery> ParseUtf8Query(std::string_view query,
                                         QueryProblem* problem) {
  MatchQueryError error;
  std::optional<MatchQuery> parsed = ParseMatchQuery(query, &error);
  if (!parsed && problem) {
    if (error.offset < query.size())
      *problem = {error.character + 1,
                  RefusedQuery(error.character + 1, ShownUtf8(query, error.offset)),
                  error.offset};
    else
      *problem = {0, error.message, query.size()};
  }
  return parsed;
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
  return ParseUtf8Query(query, problem);
}

std::optional<MatchQuery> ParseQueryOfUtf16(std::u16string_view query,
                                            QueryProblem* problem) {
  // Parsed in its UTF-8 form, a lone surrogate written as the three bytes
  // of its unit, which the parse refuses as no UTF-8 and the message names
  // as U+D800. A refused character's offset is then its unit, counted back
  // from its position: each code point before it is one unit, or two past
  // the BMP.
  std::string utf8;
  utf8.reserve(query.size() * 3);
  for (std::size_t i = 0; i < query.size(); ++i) {
    const char16_t c = query[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < query.size() &&
        query[i + 1] >= 0xDC00 && query[i + 1] <= 0xDFFF) {
      AppendUtf8OfUtf16(query.substr(i, 2), utf8);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      AppendUtf8OfUtf16(query.substr(i, 1), utf8);
    }
  }
  std::optional<MatchQuery> parsed = ParseUtf8Query(utf8, problem);
  if (!parsed && problem) {
    if (problem->position == 0) {
      problem->offset = query.size();
    } else {
      std::size_t unit = 0;
      for (std::size_t n = 1; n < problem->position; ++n)
        unit += query[unit] >= 0xD800 && query[unit] <= 0xDBFF &&
                        unit + 1 < query.size() && query[unit + 1] >= 0xDC00 &&
                        query[unit + 1] <= 0xDFFF
                    ? 2
                    : 1;
      problem->offset = unit;
    }
  }
  return parsed;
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
