#include "CompiledQuery.h"
#include "MatchChars.h"
#include "TextChars.h"

#include <qorvane/Match.h>

#include "MatchWalk.h"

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

// The first match in about the time of the yes-or-no walk. The walk
// forwards stops at the first character where a run ends, E; the run that
// starts first ends there or later, and a run has no more characters
// taking part than the query has letters, m, since each takes one letter
// at least. So it starts among the m characters taking part up to E, and
// if it starts before E's own run does, before E, it ends at most m - 2
// characters after E: all in one stretch without a break. A walk
// backwards over those finds the first start from which a run ends among
// them, and a walk forwards from that start its shortest run. The walk
// keeps the last characters taking part in a ring, as GBK cannot be split
// backwards.
template <bool kHanzi, class Bits, class Chars>
std::optional<MatchSpan> FirstMatch(const QueryMasks<Bits>& q,
                                    std::size_t m, Chars chars,
                                    unsigned flags) {
  const bool anywhere = (flags & kMatchAtStart) == 0;
  const MatchTable& table = chars.table;
  constexpr std::size_t kRing = 512; // 2 * kMaxQueryLetters - 2 at least
  static_assert(kRing >= 2 * kMaxQueryLetters - 2 &&
                std::has_single_bit(kRing));
  std::array<Taken, kRing> ring;
  std::size_t taken = 0; // characters taking part since the last break
  std::size_t index = 0; // the next character's place in the text
  std::size_t first = 0; // from the start: where the run starts
  const Bits start{1};
  Bits state = start;
  Bits own{};
  MatchChar c;
  for (;;) {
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
    if (!anywhere && taken == 0)
      first = at;
    ring[taken++ % kRing] = {c, chars.Character(), at};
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
  const std::size_t last = taken - 1; // where the first run ended
  while (taken - last + 1 < m && chars.Next(c)) {
    const std::size_t at = index++;
    SeeHanzi<kHanzi>(q, chars.Character(), c, own);
    const auto role = static_cast<MatchRole>(c.role);
    if (role == MatchRole::kBreaks)
      break;
    if (role == MatchRole::kTakes)
      ring[taken++ % kRing] = {c, chars.Character(), at};
  }
  const std::size_t from = last + 1 > m ? last + 1 - m : 0;
  std::size_t begin = last;
  Bits after{};
  // The window's own places, looked up again: a query holds few hanzi.
  const auto ownOf = [&](const Taken& t) {
    if constexpr (kHanzi)
      return q.Own(t.ch);
    else
      return Bits{};
  };
  for (std::size_t i = taken; i-- > from;) {
    const Taken& t = ring[i % kRing];
    after = Back<kHanzi>(q, table, t.c, ownOf(t), after);
    if (FromFirstLetter(after))
      begin = i;
  }
  state = start;
  for (std::size_t i = begin; i < taken; ++i)
    if (Step<kHanzi>(q, table, ring[i % kRing].c, ownOf(ring[i % kRing]),
                     state))
      return MatchSpan{ring[begin % kRing].index, ring[i % kRing].index + 1};
  return std::nullopt; // the walk backwards said otherwise: not reached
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
