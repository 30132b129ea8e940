#include "CompiledQuery.h"
#include "MatchChars.h"
#include "TextChars.h"

#include <qorvane/Match.h>

#include "MatchWalk.h"

#include <array>
#include <bit>

namespace qorvane {
namespace {

template <class Bits, class Chars>
bool Matches(const QueryMasks<Bits>& q, Chars chars, unsigned flags) {
  const bool anywhere = (flags & kMatchAtStart) == 0;
  const Bits start{1};
  Bits state = start;
  MatchChar c;
  while (chars.Next(c)) {
    switch (static_cast<MatchRole>(c.role)) {
    case MatchRole::kTakesNothing:
      continue;
    case MatchRole::kBreaks:
      if (!anywhere)
        return false;
      state = start;
      continue;
    case MatchRole::kTakes:
      if (Step(q, chars.table, c, state))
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
template <class Bits, class Chars>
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
  MatchChar c;
  for (;;) {
    if (!chars.Next(c))
      return std::nullopt;
    const std::size_t at = index++;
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
    ring[taken++ % kRing] = {c, at};
    if (Step(q, table, c, state)) {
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
    const auto role = static_cast<MatchRole>(c.role);
    if (role == MatchRole::kBreaks)
      break;
    if (role == MatchRole::kTakes)
      ring[taken++ % kRing] = {c, at};
  }
  const std::size_t from = last + 1 > m ? last + 1 - m : 0;
  std::size_t begin = last;
  Bits after{};
  for (std::size_t i = taken; i-- > from;) {
    after = Back(q, table, ring[i % kRing].c, after);
    if (FromFirstLetter(after))
      begin = i;
  }
  state = start;
  for (std::size_t i = begin; i < taken; ++i)
    if (Step(q, table, ring[i % kRing].c, state))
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
  return q.narrow ? FirstMatch(*q.narrow, m, chars, flags)
                  : FirstMatch(*q.wide, m, chars, flags);
}

template <class Chars>
bool MatchesText(Chars chars, const MatchQuery& query, unsigned flags) {
  const CompiledQuery& q = *query.compiled;
  if (q.letters.empty())
    return true;
  return q.narrow ? Matches(*q.narrow, chars, flags)
                  : Matches(*q.wide, chars, flags);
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
