// The search on any bytes: the first byte is the query's length, then the
// query (its bytes mapped onto letters, digits, separators and a few
// hanzi, so that most queries parse), then the text, matched as GBK and as
// UTF-8.
// Properties: the yes-or-no form agrees with the span; the span is the one
// that the walk from each start finds; the query parsed from GBK finds
// what it finds parsed from UTF-8; a span lies within the text's
// characters; a match from the start is a match anywhere; the run found,
// cut out of the text, matches from its start as a whole; and three
// consonants of a query that matches, alone or beside its hanzi, are in
// the text's index key.
#include "match/EachStart.h"
#include "match/TextChars.h"
#include "pinyin/GbkChar.h"

#include <qorvane/CodePage936.h>

#include <qorvane/Match.h>

#include "codepage/Utf8Char.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

template <class Chars, class Match, class Matches, class Count, class Cut>
void Check(std::string_view text, const MatchQuery& query, Match match,
           Matches matches, Count count, Cut cut) {
  for (const unsigned flags : {kMatchAnywhere, kMatchAtStart}) {
    const std::optional<MatchSpan> span = match(text, query, flags);
    if (matches(text, query, flags) != span.has_value())
      std::abort();
    if (span != EachStartMatch(Chars{text, BuiltInMatchTable()}, query, flags))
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

// Three consonants of a query, between its hanzi or its ends, that the key
// must hold when the query matches: not ng or hm, which one character may
// take, and not two letters of one syllable at the query's end (zh of 站).
bool IsKeyStretch(const std::string& letters, bool last) {
  if (letters.size() != 3)
    return false;
  for (const char c : letters)
    if (c < 'a' || c > 'z' || std::string_view("aeiouv").find(c) != std::string_view::npos)
      return false;
  const std::string tail = letters.substr(1), head = letters.substr(0, 2);
  for (const char* pair : {"ng", "hm"})
    if (tail == pair || head == pair)
      return false;
  if (last)
    for (const char* pair : {"zh", "ch", "sh", "hn"})
      if (tail == pair)
        return false;
  return true;
}

template <class Matches, class Key>
void CheckKey(std::string_view text, const std::vector<std::string>& stretches,
              const MatchQuery& query, Matches matches, Key key) {
  if (!matches(text, query, kMatchAnywhere))
    return;
  const std::string k = key(text);
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (!IsKeyStretch(stretches[i], i + 1 == stretches.size()))
      continue;
    std::string upper = stretches[i];
    for (char& c : upper)
      c = static_cast<char>(c - 'a' + 'A');
    bool found = false;
    for (std::size_t pos = 0; pos + 3 <= k.size() && !found; pos += 4)
      found = k.compare(pos, 3, upper) == 0;
    if (!found)
      std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1)
    return 0;
  const std::size_t queryLength = std::min<std::size_t>(data[0] % 80, size - 1);
  constexpr std::string_view kAlphabet =
      "abcdefghijklmnopqrstuvwxyz0123456789 'zhcsgnhuiaoe";
  // Hanzi of the seeds, polyphones among them, and one without a reading.
  constexpr std::string_view kHanzi[] = {"中", "国", "行", "重", "长", "嗧"};
  std::string queryText;
  std::vector<std::string> stretches(1); // the letters between hanzi
  for (std::size_t i = 0; i < queryLength; ++i) {
    const std::uint8_t b = data[1 + i];
    if (b >= 0xE8 && b < 0xF0) {
      queryText += kHanzi[b % std::size(kHanzi)];
      stretches.emplace_back();
      continue;
    }
    const char c = b < 0xE8 ? kAlphabet[b % kAlphabet.size()]
                            : static_cast<char>(b);
    queryText += c;
    if (c != ' ' && c != '\'')
      stretches.back() += c;
  }
  const std::string_view text(reinterpret_cast<const char*>(data) + 1 + queryLength,
                              size - 1 - queryLength);
  const std::optional<MatchQuery> query = ParseMatchQuery(queryText);
  if (!query)
    return 0;
  Check<GbkChars>(text, *query, MatchGbk, MatchesGbk, CharCount<GbkCharLength>,
                  Chars<GbkCharLength>);
  Check<Utf8Chars>(text, *query, MatchUtf8, MatchesUtf8,
                   CharCount<Utf8CharLength>, Chars<Utf8CharLength>);
  // A query that parses from UTF-8 holds only ASCII and hanzi, all of which
  // GBK has but those outside it (a raw four-byte sequence).
  const std::optional<std::string> gbkQuery = GbkFromUtf8(queryText);
  if (gbkQuery && gbkQuery->find('?') == std::string::npos) {
    const std::optional<MatchQuery> fromGbk = ParseMatchQueryGbk(*gbkQuery);
    if (!fromGbk)
      std::abort();
    for (const unsigned flags : {kMatchAnywhere, kMatchAtStart})
      if (MatchGbk(text, *fromGbk, flags) != MatchGbk(text, *query, flags) ||
          MatchUtf8(text, *fromGbk, flags) != MatchUtf8(text, *query, flags))
        std::abort();
  }
  CheckKey(text, stretches, *query, MatchesGbk, SearchKeyGbk);
  CheckKey(text, stretches, *query, MatchesUtf8, SearchKeyUtf8);
  return 0;
}
