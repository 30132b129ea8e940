// The search on any bytes: the first byte is the query's length, then the
// query (its bytes mapped onto letters, digits and separators, so that most
// queries parse), then the text, matched as GBK and as UTF-8.
// Properties: the yes-or-no form agrees with the span; a span lies within
// the text's characters; a match from the start is a match anywhere; the
// run found, cut out of the text, matches from its start as a whole; and a
// query of three consonants that matches is in the text's index key.
#include "pinyin/GbkChar.h"

#include <qorvane/Match.h>

#include "codepage/Utf8Char.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace qorvane;

// The length of the UTF-8 character at text[pos] as the search counts it:
// a byte that starts no character is one of its own.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  char32_t ch;
  const std::size_t length = DecodeUtf8(text, pos, ch);
  return length == 0 ? 1 : length;
}

// The characters of text, each Length(text, pos) bytes long.
template <std::size_t (*Length)(std::string_view, std::size_t)>
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += Length(text, pos))
    ++count;
  return count;
}

// Bytes [begin, end) of characters [first, last) of text.
template <std::size_t (*Length)(std::string_view, std::size_t)>
std::string_view Chars(std::string_view text, std::size_t first,
                       std::size_t last) {
  std::size_t pos = 0, begin = 0;
  for (std::size_t i = 0; i < last; ++i) {
    if (i == first)
      begin = pos;
    pos += Length(text, pos);
  }
  return text.substr(begin, pos - begin);
}

template <class Match, class Matches, class Count, class Cut>
void Check(std::string_view text, const MatchQuery& query, Match match,
           Matches matches, Count count, Cut cut) {
  for (const unsigned flags : {kMatchAnywhere, kMatchAtStart}) {
    const std::optional<MatchSpan> span = match(text, query, flags);
    if (matches(text, query, flags) != span.has_value())
      std::abort();
    if (!span)
      continue;
    if (span->begin > span->end || span->end > count(text))
      std::abort();
    if (flags == kMatchAtStart && !match(text, query, kMatchAnywhere))
      std::abort();
    if (span->end == span->begin)
      continue; // the empty query
    const std::string run(cut(text, span->begin, span->end));
    const std::optional<MatchSpan> again = match(run, query, kMatchAtStart);
    if (!again || again->begin != 0 || again->end != span->end - span->begin)
      std::abort();
  }
}

// Three consonants that the key must hold when they match: not two letters
// of one syllable at the end (zh of 站) or ng, hm at the start.
bool IsKeyQuery(const std::string& letters) {
  if (letters.size() != 3)
    return false;
  for (const char c : letters)
    if (c < 'a' || c > 'z' || std::string_view("aeiouv").find(c) != std::string_view::npos)
      return false;
  const std::string tail = letters.substr(1), head = letters.substr(0, 2);
  for (const char* pair : {"zh", "ch", "sh", "ng", "hm", "hn"})
    if (tail == pair)
      return false;
  return head != "ng" && head != "hm";
}

template <class Matches, class Key>
void CheckKey(std::string_view text, const std::string& letters,
              const MatchQuery& query, Matches matches, Key key) {
  if (!IsKeyQuery(letters) || !matches(text, query, kMatchAnywhere))
    return;
  std::string upper = letters;
  for (char& c : upper)
    c = static_cast<char>(c - 'a' + 'A');
  const std::string k = key(text);
  for (std::size_t pos = 0; pos + 3 <= k.size(); pos += 4)
    if (k.compare(pos, 3, upper) == 0)
      return;
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1)
    return 0;
  const std::size_t queryLength = std::min<std::size_t>(data[0] % 80, size - 1);
  constexpr std::string_view kAlphabet =
      "abcdefghijklmnopqrstuvwxyz0123456789 'zhcsgnhuiaoe";
  std::string queryText;
  for (std::size_t i = 0; i < queryLength; ++i)
    queryText += data[1 + i] < 0xF0 ? kAlphabet[data[1 + i] % kAlphabet.size()]
                                    : static_cast<char>(data[1 + i]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + queryLength,
                              size - 1 - queryLength);
  const std::optional<MatchQuery> query = ParseMatchQuery(queryText);
  if (!query)
    return 0;
  Check(text, *query, MatchGbk, MatchesGbk, CharCount<GbkCharLength>,
        Chars<GbkCharLength>);
  Check(text, *query, MatchUtf8, MatchesUtf8, CharCount<Utf8CharLength>,
        Chars<Utf8CharLength>);
  std::string letters;
  for (const char c : queryText)
    if (c != ' ' && c != '\'')
      letters += c;
  CheckKey(text, letters, *query, MatchesGbk, SearchKeyGbk);
  CheckKey(text, letters, *query, MatchesUtf8, SearchKeyUtf8);
  return 0;
}
