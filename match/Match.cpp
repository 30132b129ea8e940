#include "match/CompiledQuery.h"
#include "match/MatchChars.h"
#include "match/TextChars.h"

#include <qorvane/Match.h>

#include "match/MatchWalk.h"

#include <array>
#include <bit>

namespace qorvane {
namespace {

template <bool kHanzi, class Bits, class Chars>
bool Matches(const QueryMasks<Bits>& q, Chars chars, unsigned flags) {
  const bool anywhere = (flags & kMatchAtStart) == 0;
  const Bits start{1};
  Bits state = start;
  Bits own{};
  MatchChar c;
  while (chars.Next(c)) {
    SeeHanzi<kHanzi>(q, chars.Character(), c, own);
    switch (static_cast<MatchRole>(c.role)) {
    case MatchRole::kTakesNothing:
      continue;
    case MatchRole::kBreaks:
      if (!anywhere)
        return false;
      state = start;
      continue;
    case MatchRole::kTakes:
      if (Step<kHanzi>(q, chars.table, c, own, state))
        return true;
      if (anywhere)
        state |= start;
      else if (!Any(state))
        return false;
    }
  }
  return false;
}

// A character of the text that takes part, and its place among the text's
// characters.
struct Taken {
  MatchChar c;
  char32_t ch; // its code point, for a query with hanzi
  std::size_t index;
};

// A place where the walk may start again: the byte, the character and how
// many characters taking part came before it since the last break.
struct Mark {
  std::size_t pos = 0, index = 0, taken = 0;
};

// The first match around E, the last'th character taking part since the
// last break, where the walk forwards stopped: apart, so that the walk's
// frame stays small for the many short texts that do not match.
template <bool kHanzi, class Bits, class Chars>
[[gnu::noinline]] std::optional<MatchSpan>
InWindow(const QueryMasks<Bits>& q, std::size_t m, Chars chars,
         std::size_t last, const std::array<Mark, 2>& marks) {
  const MatchTable& table = chars.table;
  const Bits start{1};
  Bits state{};
  Bits own{};
  MatchChar c;
  // The window: the characters taking part from the m-th before E to m - 2
  // after it, counted from the last break, read again from a mark.
  const std::size_t from = last + 1 > m ? last + 1 - m : 0;
  const std::size_t end = last + (m > 1 ? m - 1 : 1);
  const Mark& mark = marks[1].taken <= from ? marks[1] : marks[0];
  std::array<Taken, 2 * kMaxQueryLetters> window;
  static_assert(window.size() >= 2 * kMaxQueryLetters - 2);
  std::size_t count = 0;
  chars.pos = mark.pos;
  std::size_t index = mark.index;
  for (std::size_t n = mark.taken; n < end && chars.Next(c);) {
    const std::size_t at = index++;
    SeeHanzi<kHanzi>(q, chars.Character(), c, own);
    const auto role = static_cast<MatchRole>(c.role);
    if (role == MatchRole::kBreaks)
      break; // only after E
    if (role != MatchRole::kTakes)
      continue;
    if (n++ >= from)
      window[count++] = {c, chars.Character(), at};
  }
  // The window's own places, looked up again: a query holds few hanzi.
  const auto ownOf = [&](const Taken& t) {
    if constexpr (kHanzi)
      return q.Own(t.ch);
    else
      return Bits{};
  };
  std::size_t begin = last - from;
  Bits after{};
  for (std::size_t i = count; i-- > 0;) {
    after = Back<kHanzi>(q, table, window[i].c, ownOf(window[i]), after);
    if (FromFirstLetter(after))
      begin = i;
  }
  state = start;
  for (std::size_t i = begin; i < count; ++i)
    if (Step<kHanzi>(q, table, window[i].c, ownOf(window[i]), state))
      return MatchSpan{window[begin].index, window[i].index + 1};
  return std::nullopt; // the walk backwards said otherwise: not reached
}

// The first match in about the time of the yes-or-no walk. The walk
// forwards stops at the first character where a run ends, E; the run that
// starts first ends there or later, and a run has no more characters
// taking part than the query has letters, m, since each takes one letter
// at least. So it starts among the m characters taking part up to E, and
// if it starts before E's own run does, before E, it ends at most m - 2
// characters after E: all in one stretch without a break. A walk
// backwards over those finds the first start from which a run ends among
// them, and a walk forwards from that start its shortest run. GBK cannot
// be split backwards, so the walk marks where it was at every 256th
// character taking part, and reads the window again from the mark before
// it: on a text that does not match, or matches early, it costs what the
// yes-or-no walk costs.
template <bool kHanzi, class Bits, class Chars>
std::optional<MatchSpan> FirstMatch(const QueryMasks<Bits>& q,
                                    std::size_t m, Chars chars,
                                    unsigned flags) {
  const bool anywhere = (flags & kMatchAtStart) == 0;
  const MatchTable& table = chars.table;
  constexpr std::size_t kEvery = 256;
  static_assert(kEvery >= kMaxQueryLetters);
  std::array<Mark, 2> marks; // the last two
  std::size_t taken = 0; // characters taking part since the last break
  std::size_t index = 0; // the next character's place in the text
  std::size_t first = 0; // from the start: where the run starts
  const Bits start{1};
  Bits state = start;
  Bits own{};
  MatchChar c;
  for (;;) {
    const std::size_t pos = chars.pos;
    if (!chars.Next(c))
      return std::nullopt;
    const std::size_t at = index++;
    SeeHanzi<kHanzi>(q, chars.Character(), c, own);
    const auto role = static_cast<MatchRole>(c.role);
    if (role == MatchRole::kTakesNothing)
      continue;
    if (role == MatchRole::kBreaks) {
      if (!anywhere)
        return std::nullopt;
      state = start;
      taken = 0;
      continue;
    }
    if (taken % kEvery == 0)
      marks = {marks[1], Mark{pos, at, taken}};
    if (!anywhere && taken == 0)
      first = at;
    ++taken;
    if (Step<kHanzi>(q, table, c, own, state)) {
      if (!anywhere)
        return MatchSpan{first, at + 1};
      break;
    }
    if (anywhere)
      state |= start;
    else if (!Any(state))
      return std::nullopt;
  }
  return InWindow<kHanzi>(q, m, chars, taken - 1, marks);
}

template <class Chars>
std::optional<MatchSpan> MatchText(Chars chars, const MatchQuery& query,
                                   unsigned flags) {
  const CompiledQuery& q = *query.compiled;
  if (q.letters.empty())
    return MatchSpan{0, 0};
  const std::size_t m = q.letters.size();
  if (q.narrow)
    return q.narrow->hanzi.empty()
               ? FirstMatch<false>(*q.narrow, m, chars, flags)
               : FirstMatch<true>(*q.narrow, m, chars, flags);
  return q.wide->hanzi.empty() ? FirstMatch<false>(*q.wide, m, chars, flags)
                               : FirstMatch<true>(*q.wide, m, chars, flags);
}

template <class Chars>
bool MatchesText(Chars chars, const MatchQuery& query, unsigned flags) {
  const CompiledQuery& q = *query.compiled;
  if (q.letters.empty())
    return true;
  if (q.narrow)
    return q.narrow->hanzi.empty() ? Matches<false>(*q.narrow, chars, flags)
                                   : Matches<true>(*q.narrow, chars, flags);
  return q.wide->hanzi.empty() ? Matches<false>(*q.wide, chars, flags)
                               : Matches<true>(*q.wide, chars, flags);
}

} // namespace

std::optional<MatchSpan> MatchGbk(std::string_view gbk, const MatchQuery& query,
                                  unsigned flags) {
  return MatchText(GbkChars{gbk, BuiltInMatchTable()}, query, flags);
}

std::optional<MatchSpan> MatchUtf8(std::string_view utf8,
                                   const MatchQuery& query, unsigned flags) {
  return MatchText(Utf8Chars{utf8, BuiltInMatchTable()}, query, flags);
}

bool MatchesGbk(std::string_view gbk, const MatchQuery& query, unsigned flags) {
  return MatchesText(GbkChars{gbk, BuiltInMatchTable()}, query, flags);
}

bool MatchesUtf8(std::string_view utf8, const MatchQuery& query,
                 unsigned flags) {
  return MatchesText(Utf8Chars{utf8, BuiltInMatchTable()}, query, flags);
}

} // namespace qorvane
