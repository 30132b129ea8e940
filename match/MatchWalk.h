#pragma once

// One step of the walk over a text's characters, forwards (the run so far
// spells the query's first q letters) and backwards (the run from here to
// its end spells the query from letter q on), shared by the match, its
// span and the tests' reference.

#include "match/CompiledQuery.h"
#include "match/MatchChars.h"

#include <bit>
#include <type_traits>

namespace qorvane {

template <class Bits> bool Any(const Bits& bits) {
  if constexpr (std::is_same_v<Bits, NarrowBits>)
    return bits != 0;
  else
    return bits.any();
}

/// Bit 0: the run spells the query from its first letter.
template <class Bits> bool FromFirstLetter(const Bits& bits) {
  if constexpr (std::is_same_v<Bits, NarrowBits>)
    return (bits & 1) != 0;
  else
    return bits[0];
}

/// The character as a query with hanzi sees it: one that the query holds
/// takes part, even a hanzi that has no reading; own says where in the
/// query it stands. A query without hanzi (kHanzi false) sees it as it is.
template <bool kHanzi, class Bits>
void SeeHanzi(const QueryMasks<Bits>& q, char32_t ch, MatchChar& c,
              Bits& own) {
  if constexpr (kHanzi) {
    own = q.Own(ch);
    if (Any(own))
      c.role = static_cast<std::uint64_t>(MatchRole::kTakes);
  }
}

/// Takes character c, which stands at the places own of the query, after
/// the run so far, whose state is state: returns whether the run now
/// spells the whole query (ending with c), else leaves in state what it
/// spells.
template <bool kHanzi, class Bits>
bool Step(const QueryMasks<Bits>& q, const MatchTable& table, MatchChar c,
          const Bits& own, Bits& state) {
  Bits next{};
  if constexpr (kHanzi)
    next = (state & own) << 1;
  for (std::uint64_t symbols = c.symbols; symbols != 0;
       symbols &= symbols - 1)
    next |= (state & q.symbol[std::countr_zero(symbols)]) << 1;
  bool prefix = false;
  for (const std::uint16_t* n = table.SyllablesOf(c); *n != 0; ++n) {
    next |= (state & q.whole[*n]) << q.length[*n];
    prefix = prefix || Any(state & q.prefix[*n]);
  }
  state = next;
  return prefix || Any(next & q.done);
}

/// Takes character c before the runs whose state is after, going from the
/// end of the text towards its start: bit q of the result says that a run
/// starting with c spells the query from letter q to its end. Each
/// character may also end a run, by the whole query's last letters or by
/// the start of a syllable, so the result holds those too.
template <bool kHanzi, class Bits>
Bits Back(const QueryMasks<Bits>& q, const MatchTable& table, MatchChar c,
          const Bits& own, Bits after) {
  after |= q.done;
  Bits state{};
  if constexpr (kHanzi)
    state = (after >> 1) & own;
  for (std::uint64_t symbols = c.symbols; symbols != 0;
       symbols &= symbols - 1)
    state |= (after >> 1) & q.symbol[std::countr_zero(symbols)];
  for (const std::uint16_t* n = table.SyllablesOf(c); *n != 0; ++n)
    state |= ((after >> q.length[*n]) & q.whole[*n]) | q.prefix[*n];
  return state;
}

} // namespace qorvane
