/*
 * Finds pinyin query matches in GBK or UTF-8 text by walking it with a bit-set state per query
 * letter. Matches makes one pass to decide whether any match exists. FirstMatch then reruns the
 * walk from each character to find where the first match starts and ends. MatchText and
 * MatchesText pick the narrow or wide masks of the compiled query, and the four public functions
 * wrap the text with the built-in table.
 */
#include "match/CompiledQuery.h"
#include "match/MatchChars.h"
#include "match/TextChars.h"

#include <qorvane/Match.h>

#include <bit>

namespace qorvane {
namespace {

template <class Bits> bool Any(const Bits& bits) {
  if constexpr (std::is_same_v<Bits, NarrowBits>)
    return bits != 0;
  else
    return bits.any();
}

// Takes character c after the run so far, whose state is state: returns
// whether the run now spells the whole query (ending with c), else leaves
// in state what it spells.
template <class Bits>
bool Step(const QueryMasks<Bits>& q, const MatchTable& table, MatchChar c,
          Bits& state) {
  // Each symbol of c moves every state bit q whose query letter is that symbol to q+1: for query
  // "zg", state bit 0 and a character with symbol z give bit 1.
  Bits next{};
  for (std::uint64_t symbols = c.symbols; symbols != 0;
       symbols &= symbols - 1)
    next |= (state & q.symbol[std::countr_zero(symbols)]) << 1;
  // A whole syllable moves bit q on by its length. A prefix hit means the query's remaining
  // letters only begin one of c's syllables, so c ends the match without spelling all of it.
  bool prefix = false;
  for (const std::uint16_t* n = table.SyllablesOf(c); *n != 0; ++n) {
    next |= (state & q.whole[*n]) << q.length[*n];
    prefix = prefix || Any(state & q.prefix[*n]);
  }
  state = next;
  return prefix || Any(next & q.done);
}

// In anywhere mode the start bit is put back after every taking character, so a run may begin at
// any of them. At the start, an empty state or any break ends the search. A break resets the
// state, and a character that takes nothing leaves it unchanged.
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

// The first match: the run from each character that takes part in turn,
// until one spells the query.
template <class Bits, class Chars>
std::optional<MatchSpan> FirstMatch(const QueryMasks<Bits>& q, Chars chars,
                                    unsigned flags) {
  // This single pass saves trying every start on text without a match, and it also rejects a break
  // before the first taking character in at-start mode, which the loop below does not check.
  if (!Matches(q, chars, flags))
    return std::nullopt;
  const bool anywhere = (flags & kMatchAtStart) == 0;
  MatchChar c;
  // begin and end count every character Next gives, including breaks and those taking nothing; the
  // span is [begin, end).
  for (std::size_t begin = 0;; ++begin) {
    if (!chars.Next(c))
      return std::nullopt; // Matches said otherwise: not reached
    if (static_cast<MatchRole>(c.role) != MatchRole::kTakes)
      continue;
    // The copy runs forward from c while chars stays put, so the next start is the character after
    // c.
    Chars run = chars;
    Bits state{1};
    MatchChar d = c;
    for (std::size_t end = begin + 1;; ++end) {
      if (static_cast<MatchRole>(d.role) == MatchRole::kBreaks)
        break;
      if (static_cast<MatchRole>(d.role) == MatchRole::kTakes) {
        if (Step(q, run.table, d, state))
          return MatchSpan{begin, end};
        if (!Any(state))
          break;
      }
      if (!run.Next(d))
        break;
    }
    // At the start, only the first taking character may begin a match.
    if (!anywhere)
      return std::nullopt;
  }
}

template <class Chars>
std::optional<MatchSpan> MatchText(Chars chars, const MatchQuery& query,
                                   unsigned flags) {
  // An empty query matches every text with the empty span at 0.
  const CompiledQuery& q = *query.compiled;
  if (q.letters.empty())
    return MatchSpan{0, 0};
  return q.narrow ? FirstMatch(*q.narrow, chars, flags)
                  : FirstMatch(*q.wide, chars, flags);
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

// Both text kinds share the table that BuiltInMatchTable builds on its first call.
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
