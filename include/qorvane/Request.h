#pragma once

// One request for every front-end: what to code (the initials, the pinyin
// code, the search key; its options, limit, reading mode and dictionary),
// and an entry for each encoding that a host holds its text in: GBK bytes,
// UTF-8 (C, Python, the databases, the command line) and UTF-16 (Java,
// JavaScript, Windows). The entries own the round trip through GBK where a
// job needs one, the thread's scratch memory, and the hand-over of a result
// whose size a caller asked first, so that no front-end converts, keeps
// buffers or names a reading mode of its own.
//
// Also here, once for all hosts: the names of the reading modes and the
// message that refuses another, and the search query's parse with the
// message that refuses one.
//
// The position of a bad character, in every message of every host, is
// counted from 1 in characters (code points) of the query: "character 3 of
// the query" for zg-yh, and for 北京-ky too, whose hanzi count one each.
// Invalid UTF-8 in a text is named by its byte, from 1 ("byte 7"), in
// every host that holds bytes (C, SQLite, PostgreSQL, MariaDB, the command
// line). Python and Java, which index their strings themselves, name a lone
// surrogate of a text by that index ("at index 1"), as text[1] reads it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <qorvane/Export.h>
#include <qorvane/Match.h>
#include <qorvane/Readings.h>

namespace qorvane {

/// Which code a request makes.
enum class CodeKind {
  kInitials,   ///< the window's "转换" code, ConvertToInitials
  kPinyinCode, ///< GetPinyinCode under options, cut to maxLen
  kSearchKey,  ///< SearchKeyGbk's trigrams, for an index (legacy mode only)
};

/// What to code; the text comes with the entry of its encoding.
struct CodeRequest {
  CodeKind kind = CodeKind::kInitials;
  std::int32_t options = 0;          ///< kPinyinCode's option bits
  std::int32_t maxLen = INT32_MAX;   ///< kPinyinCode's limit in GBK bytes
  ReadingMode mode = ReadingMode::kLegacy;
  const UserDictionary* dictionary = nullptr; ///< may be null
};

/// Every host reads a mode's name with ReadingModeFromName (Readings.h) and
/// refuses another with this message:
/// "readings must be 'legacy', 'phrases', 'names' or 'all'".
QORVANE_API std::string UnknownReadingModeMessage();

/// Why a request cannot be coded, or the empty string when it can: a
/// dictionary with the legacy code, which reads no phrases (the caller
/// meant it to count, and it would not), or a search key in a reading mode.
QORVANE_API std::string RequestProblem(const CodeRequest& request);

/// How an entry ended.
enum class CodeStatus {
  kOk,
  kInvalidText,    ///< the UTF-8 or UTF-16 is not valid; see invalidAt
  kInvalidRequest, ///< RequestProblem(request) says why
};

/// Appends the code of GBK text to code. Any bytes are a text.
QORVANE_API CodeStatus AppendCodeOfGbk(const CodeRequest& request,
                                       std::string_view gbk,
                                       std::string& code);

/// Appends the code of UTF-8 text to code, in UTF-8 (a character that code
/// page 936 lacks counts as "?", as in GbkFromUtf8). On invalid UTF-8
/// (never for kSearchKey, where an invalid byte breaks a run) code is left
/// as it was and *invalidAt, when given, is the offset of the first bad
/// byte, from 0.
QORVANE_API CodeStatus AppendCodeOfUtf8(const CodeRequest& request,
                                        std::string_view utf8,
                                        std::string& code,
                                        std::size_t* invalidAt = nullptr);

/// The same for UTF-16 text, in UTF-16: a lone surrogate is invalid
/// (*invalidAt its unit, from 0), but for kSearchKey, where it breaks a
/// run.
QORVANE_API CodeStatus AppendCodeOfUtf16(const CodeRequest& request,
                                         std::u16string_view utf16,
                                         std::u16string& code,
                                         std::size_t* invalidAt = nullptr);

/// A user's dictionary of UTF-16 text, as ParseUserDictionary reads one of
/// UTF-8; a lone surrogate makes its line bad as invalid UTF-8 does.
QORVANE_API std::optional<UserDictionary>
ParseUserDictionaryOfUtf16(std::u16string_view text, DictionaryError& error);

/// The message naming invalid text at an offset from 0 that an entry gave:
/// "not valid UTF-8 at byte 7" or "not valid UTF-16: a lone surrogate at
/// unit 3" (the positions from 1).
QORVANE_API std::string InvalidUtf8Message(std::size_t offset);
QORVANE_API std::string InvalidUtf16Message(std::size_t unit);

/// The results of a C-style call, into the caller's buffer as snprintf
/// writes: the length of the whole result, or one of these.
enum : std::ptrdiff_t {
  kBufferInvalidText = -1,
  kBufferOutOfMemory = -2,
  kBufferInternalError = -3,
  kBufferInvalidRequest = -4,
};

/// The text's encoding, for CodeIntoBuffer.
enum class TextEncoding { kGbk, kUtf8 };

/// Codes text into out (out_size bytes, out may be null when out_size is
/// 0): writes the result and a NUL when out_size is greater than its
/// length, else a NUL alone where out_size allows one, and returns the
/// length; on an error writes the empty string where out_size allows and
/// returns the error. No exception leaves it.
///
/// A result too long for out is held by the thread with its request and a
/// copy of its text, whatever its size, so that the call that follows with
/// room enough for the same request and the same text hands it over
/// without coding again. Any other call of the thread lets it go. A held
/// result keeps its dictionary alive, so it is never handed over for
/// another one made at the same address.
QORVANE_API std::ptrdiff_t CodeIntoBuffer(const CodeRequest& request,
                                          TextEncoding encoding,
                                          std::string_view text, char* out,
                                          std::size_t outSize);

/// Memory a thread keeps from call to call in each scratch string, so that
/// a long text is coded into pages already there (fresh pages cost the
/// system more to zero than the coding takes); past it a string's memory is
/// given back after the call. A held result is never trimmed.
inline constexpr std::size_t kKeptScratch = std::size_t(32) << 20;

/// Why a search query is refused, for a host's message: position is the
/// refused character's, from 1 in code points, or 0 when the query has more
/// than kMaxQueryLetters letters, digits and hanzi; offset is where that
/// character starts in the query as given (its byte in UTF-8, its unit in
/// UTF-16, from 0), or the query's length when it is too long.
struct QueryProblem {
  std::size_t position = 0;
  std::string message;
  std::size_t offset = 0;
};

/// The query of UTF-8 or UTF-16 text (hanzi, ASCII letters, digits, spaces
/// and apostrophes, as ParseMatchQuery takes them), or nullopt with
/// *problem (when given) saying why: "character 3 of the query, '-', is no
/// hanzi, ASCII letter, digit, space or apostrophe" (a character beyond
/// ASCII as U+XXXX, an invalid byte or a lone surrogate as itself, 0xFF or
/// U+D800), or "the query has more than 255 letters and digits".
QORVANE_API std::optional<MatchQuery>
ParseQueryOfUtf8(std::string_view query, QueryProblem* problem = nullptr);
QORVANE_API std::optional<MatchQuery>
ParseQueryOfUtf16(std::u16string_view query, QueryProblem* problem = nullptr);

/// The first match of a query in UTF-16 text, counted in code points as
/// MatchUtf8 counts them (a surrogate pair is one; a lone surrogate is one
/// character, which breaks a run).
QORVANE_API std::optional<MatchSpan> MatchUtf16(std::u16string_view text,
                                                const MatchQuery& query,
                                                unsigned flags = kMatchAnywhere);
QORVANE_API bool MatchesUtf16(std::u16string_view text, const MatchQuery& query,
                              unsigned flags = kMatchAnywhere);

} // namespace qorvane
