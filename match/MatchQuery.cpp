/*
 * Parses a pinyin query into lower-case letters and digits, dropping spaces and apostrophes and
 * rejecting any other byte or an overlong query. It then builds the masks for the match walk. A
 * spelling index, built once, lets each query letter be tried only against the spellings that
 * start with it. Queries under 64 letters get 64-bit masks, and longer ones get bitsets.
 */
#include "match/CompiledQuery.h"

#include <vector>

#include <qorvane/Match.h>

namespace qorvane {
namespace {

// Bit q as a value of either mask type.
template <class Bits> Bits Bit(std::size_t q) {
  if constexpr (std::is_same_v<Bits, NarrowBits>)
    return NarrowBits{1} << q;
  else
    return Bits().set(q);
}

struct Spelling {
  std::string_view text;
  std::uint16_t syllable;
};

// Every spelling of every syllable by its first letter, and each
// syllable's length: a query's letter is tried only against the spellings
// it can start, so that parsing a query takes a microsecond or so, not the
// tens that trying every syllable at each letter took.
struct SpellingIndex {
  std::array<std::vector<Spelling>, 26> byFirstLetter;
  std::array<std::uint8_t, kReadingSyllableCount + 1> length{};
};

// Built on the first call and kept. A syllable's length comes from its first spelling, and the lve
// and nve spellings match lue and nue in length.
const SpellingIndex& Spellings() {
  static const SpellingIndex index = [] {
    SpellingIndex index;
    for (unsigned n = 1; n <= kReadingSyllableCount; ++n) {
      const SyllableSpellings spellings = SpellingsOf(n);
      index.length[n] = static_cast<std::uint8_t>(spellings.first.size());
      for (const std::string_view text : {spellings.first, spellings.second})
        if (!text.empty())
          index.byFirstLetter[text[0] - 'a'].push_back(
              {text, static_cast<std::uint16_t>(n)});
    }
    return index;
  }();
  return index;
}

template <class Bits>
std::unique_ptr<QueryMasks<Bits>> MakeMasks(std::string_view letters) {
  auto masks = std::make_unique<QueryMasks<Bits>>();
  const SpellingIndex& index = Spellings();
  masks->length = index.length;
  const std::size_t m = letters.size();
  // Bit m needs m + 1 bits, so a 64-bit mask holds queries of up to 63 letters.
  masks->done = Bit<Bits>(m);
  for (std::size_t q = 0; q < m; ++q) {
    // Digits get a symbol bit too, so a digit in the query matches a digit in the text.
    masks->symbol[QuerySymbol(letters[q])] |= Bit<Bits>(q);
    if (letters[q] < 'a')
      continue; // a digit starts no syllable
    const std::string_view rest = letters.substr(q);
    // An exact start goes to whole. Otherwise, a longer spelling that the rest of the query begins
    // goes to prefix: if zhong is a spelling, query "zho" sets bit 0 of its prefix mask.
    for (const Spelling& spelling : index.byFirstLetter[letters[q] - 'a']) {
      if (rest.starts_with(spelling.text))
        masks->whole[spelling.syllable] |= Bit<Bits>(q);
      else if (rest.size() < spelling.text.size() &&
               spelling.text.starts_with(rest))
        masks->prefix[spelling.syllable] |= Bit<Bits>(q);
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
    // Upper-case ASCII is folded to lower case by adding 32.
    compiled->letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  // The length is checked only after every byte passes, so a bad byte is reported first, and this
  // error gives the query's full size as its position.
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
