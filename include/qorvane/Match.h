#pragma once

// Search by pinyin: whether a text holds a run of characters that a query of
// initials, whole syllables or both spells, as a clerk types bjky,
// beijingky or jky for 北京烤鸭.
//
// The rule:
// - The query holds ASCII letters (either case), digits, and spaces or
//   apostrophes, which only separate syllables and are otherwise ignored.
//   v stands for ü (nv, lv, lve), and u after j, q, x and y as the syllable
//   table writes it (ju, que). It may hold hanzi too, each of which takes
//   the one character of the text that is that hanzi, as a clerk types 中g
//   for 中国: the ideographs of Unicode (U+3400 to U+4DBF, U+4E00 to
//   U+9FFF, U+F900 to U+FAFF and the planes U+20000 to U+3FFFF), in the
//   query's encoding (ParseMatchQuery takes UTF-8, ParseMatchQueryGbk GBK)
//   and matched as the same code point in either form of the text, a
//   simplified one not by its traditional one (中国 does not take 中國),
//   and a hanzi without a reading too. Anything else is refused: other
//   ASCII, punctuation and symbols, full-width letters, a character that
//   is no hanzi, bytes that are no character of the encoding. At most
//   kMaxQueryLetters letters, digits and hanzi.
// - A match is a run of consecutive characters of the text, anywhere in it
//   (or, with kMatchAtStart, from its first character that takes part).
//   Each hanzi of the run takes from the query itself, an initial letter
//   or a whole syllable, for any reading the character has: the legacy code's
//   letter, its reading in the cell table, in the phrase mode on its own
//   and in the built-in phrases, and Unihan's readings, so that 重 answers
//   to z, c, zhong and chong. The last hanzi of the run may also take a
//   prefix of one of its syllables, so that a query still being typed
//   (zhongg) already matches.
// - ASCII letters and digits of the text, and the full-width ones of GBK
//   row 0xA3, take themselves, case-insensitively. Spaces, punctuation and
//   the other symbols (GBK rows 0xA1 to 0xA9) take nothing and do not break
//   a run. Everything else breaks it: a hanzi without a reading, a byte
//   that is no GBK character, a character that code page 936 lacks; but a
//   hanzi that the query holds takes part wherever it stands.
// - The result is the run's start and end, counted in characters of the
//   text: GBK characters as the legacy code splits them (a lone byte is
//   one), or Unicode code points in UTF-8 (an invalid byte is one). The run
//   is the one that starts first, and of those the shortest; it starts and
//   ends with a character that takes part. An empty query matches every
//   text, at 0.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <qorvane/Export.h>

namespace qorvane {

/// The most letters and digits of a query.
inline constexpr std::size_t kMaxQueryLetters = 255;

/// A query made ready for matching by ParseMatchQuery: parse it once and
/// match it against many texts. Copies share the parsed query.
struct MatchQuery {
  std::shared_ptr<const struct CompiledQuery> compiled;
};

/// Why a query is refused: the offset of its first byte that the rule
/// refuses (an ASCII byte that is no letter, digit, space or apostrophe,
/// the first byte of a character that is no hanzi or of bytes that are no
/// character of the query's encoding), or its length when it has more than
/// kMaxQueryLetters letters, digits and hanzi; a message that says so; and
/// the same place counted in the query's characters (an invalid byte is
/// one), for hosts that count so.
struct MatchQueryError {
  std::size_t offset = 0;
  std::string message;
  std::size_t character = 0;
};

/// The query, in UTF-8 (so ASCII as it is), or nullopt when the rule
/// refuses it; then *error (when error is not null) says why.
QORVANE_API std::optional<MatchQuery> ParseMatchQuery(
    std::string_view utf8, MatchQueryError* error = nullptr);

/// The same for a query in GBK, as the legacy code splits it.
QORVANE_API std::optional<MatchQuery> ParseMatchQueryGbk(
    std::string_view gbk, MatchQueryError* error = nullptr);

/// Where a match lies: characters [begin, end) of the text.
struct MatchSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

inline bool operator==(const MatchSpan& a, const MatchSpan& b) {
  return a.begin == b.begin && a.end == b.end;
}
inline bool operator!=(const MatchSpan& a, const MatchSpan& b) {
  return !(a == b);
}

/// Flags of a match, combined with bitwise or.
enum MatchFlags : unsigned {
  kMatchAnywhere = 0,
  kMatchAtStart = 1, ///< the run starts at the text's first character that
                     ///< takes part
};

/// The first match of query in GBK or UTF-8 text, or nullopt.
QORVANE_API std::optional<MatchSpan> MatchGbk(std::string_view gbk,
                                              const MatchQuery& query,
                                              unsigned flags = kMatchAnywhere);
QORVANE_API std::optional<MatchSpan> MatchUtf8(std::string_view utf8,
                                               const MatchQuery& query,
                                               unsigned flags = kMatchAnywhere);

/// Whether query matches GBK or UTF-8 text: MatchGbk(...).has_value() in one
/// pass over the text.
QORVANE_API bool MatchesGbk(std::string_view gbk, const MatchQuery& query,
                            unsigned flags = kMatchAnywhere);
QORVANE_API bool MatchesUtf8(std::string_view utf8, const MatchQuery& query,
                             unsigned flags = kMatchAnywhere);

/// The key of a trigram index for the search: every three letters that
/// three consecutive characters of the text taking part may take as
/// initials, upper case, digits as they are, each trigram once, in byte
/// order and separated by spaces (重庆人 gives "CQR ZQR"; characters that
/// take nothing are passed over, one that breaks a run starts afresh). A
/// query of initials alone, without a vowel and of three letters or more,
/// matches only a text whose key holds each three consecutive letters of
/// it, but for a last hanzi that takes two letters of its syllable (zh of
/// 站): so a trigram index over the key (pg_trgm, FTS5's trigram
/// tokenizer) finds every text the query matches, for the search to check.
/// In a query with hanzi the same holds for each stretch of letters
/// between them (and the query's ends) that has no vowel: a hanzi of the
/// query takes one character, and a letter beside it one of its own.
QORVANE_API std::string SearchKeyGbk(std::string_view gbk);
QORVANE_API std::string SearchKeyUtf8(std::string_view utf8);

} // namespace qorvane
