#include "CompiledQuery.h"

#include <qorvane/Match.h>

namespace qorvane {
namespace {

template <class Bits> Bits Bit(std::size_t q) {
  if constexpr (std::is_same_v<Bits, NarrowBits>)
    return NarrowBits{1} << q;
  else
    return Bits().set(q);
}

template <class Bits>
std::unique_ptr<QueryMasks<Bits>> MakeMasks(std::string_view letters) {
  auto masks = std::make_unique<QueryMasks<Bits>>();
  const std::size_t m = letters.size();
  for (std::size_t q = 0; q < m; ++q)
    masks->symbol[QuerySymbol(letters[q])] |= Bit<Bits>(q);
  masks->done = Bit<Bits>(m);
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n) {
    const SyllableSpellings spellings = SpellingsOf(n);
    masks->length[n] = static_cast<std::uint8_t>(spellings.first.size());
    for (const std::string_view spelling : {spellings.first, spellings.second}) {
      if (spelling.empty())
        continue;
      for (std::size_t q = 0; q < m; ++q) {
        const std::string_view rest = letters.substr(q);
        if (rest.starts_with(spelling))
          masks->whole[n] |= Bit<Bits>(q);
        else if (rest.size() < spelling.size() && spelling.starts_with(rest))
          masks->prefix[n] |= Bit<Bits>(q);
      }
    }
  }
  return masks;
}

} // namespace

std::optional<MatchQuery> ParseMatchQuery(std::string_view query,
                                          MatchQueryError* error) {
  auto compiled = std::make_shared<CompiledQuery>();
  for (std::size_t i = 0; i < query.size(); ++i) {
    const auto c = static_cast<unsigned char>(query[i]);
    if (c == ' ' || c == '\'')
      continue;
    if (QuerySymbol(c) < 0) {
      if (error)
        *error = {i, "byte " + std::to_string(i + 1) +
                         " of the query is no ASCII letter, digit, space or "
                         "apostrophe"};
      return std::nullopt;
    }
    compiled->letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  if (compiled->letters.size() > kMaxQueryLetters) {
    if (error)
      *error = {query.size(), "the query has more than " +
                                  std::to_string(kMaxQueryLetters) +
                                  " letters and digits"};
    return std::nullopt;
  }
  if (compiled->letters.size() < 64)
    compiled->narrow = MakeMasks<NarrowBits>(compiled->letters);
  else
    compiled->wide = MakeMasks<WideBits>(compiled->letters);
  return MatchQuery{std::move(compiled)};
}

} // namespace qorvane
