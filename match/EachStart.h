#pragma once

// The first match found the slow way, as the search found it before it
// kept a window: from each character that takes part in turn, forwards
// until the run spells the query or cannot go on. The tests and the
// fuzzer hold MatchGbk and MatchUtf8 to it.

#include "match/CompiledQuery.h"
#include "match/MatchWalk.h"

#include <optional>

#include <qorvane/Match.h>

namespace qorvane {

template <class Bits, class Chars>
std::optional<MatchSpan> EachStart(const QueryMasks<Bits>& q, Chars chars,
                                   unsigned flags) {
  const bool anywhere = (flags & kMatchAtStart) == 0;
  bool broken = false; // from the start: a break before the first start
  MatchChar c;
  Bits own{};
  for (std::size_t begin = 0; chars.Next(c); ++begin) {
    SeeHanzi<true>(q, chars.Character(), c, own);
    const auto role = static_cast<MatchRole>(c.role);
    broken = broken || role == MatchRole::kBreaks;
    if (role != MatchRole::kTakes)
      continue;
    if (!anywhere && broken)
      return std::nullopt;
    Chars run = chars;
    Bits state{1};
    MatchChar d = c;
    Bits ownD = own;
    for (std::size_t end = begin + 1;; ++end) {
      if (static_cast<MatchRole>(d.role) == MatchRole::kBreaks)
        break;
      if (static_cast<MatchRole>(d.role) == MatchRole::kTakes) {
        if (Step<true>(q, run.table, d, ownD, state))
          return MatchSpan{begin, end};
        if (!Any(state))
          break;
      }
      if (!run.Next(d))
        break;
      SeeHanzi<true>(q, run.Character(), d, ownD);
    }
    if (!anywhere)
      return std::nullopt;
  }
  return std::nullopt;
}

template <class Chars>
std::optional<MatchSpan> EachStartMatch(Chars chars, const MatchQuery& query,
                                   unsigned flags) {
  const CompiledQuery& q = *query.compiled;
  if (q.letters.empty())
    return MatchSpan{0, 0};
  return q.narrow ? EachStart(*q.narrow, chars, flags)
                  : EachStart(*q.wide, chars, flags);
}

} // namespace qorvane
