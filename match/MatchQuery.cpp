#include "match/CompiledQuery.h"

#include "codepage/Cp936Characters.h"
#include "codepage/Utf8Char.h"
#include "pinyin/GbkChar.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <qorvane/Match.h>

namespace qorvane {
namespace {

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
  masks->done = Bit<Bits>(m);
  for (std::size_t q = 0; q < m; ++q) {
    if (letters[q] == kHanziPlace)
      continue; // the hanzi's places are added by the caller
    masks->symbol[QuerySymbol(letters[q])] |= Bit<Bits>(q);
    if (letters[q] < 'a')
      continue; // a digit starts no syllable
    const std::string_view rest = letters.substr(q);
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

template <class Bits>
std::unique_ptr<QueryMasks<Bits>>
MakeMasks(std::string_view letters, const std::u32string& hanzi) {
  std::unique_ptr<QueryMasks<Bits>> masks = MakeMasks<Bits>(letters);
  std::size_t next = 0; // the next of hanzi
  for (std::size_t q = 0; q < letters.size(); ++q) {
    if (letters[q] != kHanziPlace)
      continue;
    const char32_t ch = hanzi[next++];
    auto& list = masks->hanzi;
    auto place = std::find_if(list.begin(), list.end(),
                              [&](const auto& h) { return h.first == ch; });
    if (place == list.end())
      place = list.insert(list.end(), {ch, Bits{}});
    place->second |= Bit<Bits>(q);
  }
  return masks;
}

// The characters that a query may hold besides ASCII: the unified and
// compatibility ideographs of Unicode, the extensions in the planes above
// the BMP among them. 〇 is no ideograph (it sits among GBK's symbols of
// row 0xA9, and a text's 〇 takes nothing).
constexpr bool IsHanzi(char32_t ch) {
  return (ch >= 0x3400 && ch <= 0x4DBF) || (ch >= 0x4E00 && ch <= 0x9FFF) ||
         (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0x20000 && ch <= 0x3FFFF);
}

enum class Encoding { kUtf8, kGbk };

// The character at query[pos] that is not ASCII: its length in bytes and
// its code point, or 0 when the bytes are no character of the encoding.
std::size_t DecodeOne(std::string_view query, std::size_t pos,
                      Encoding encoding, char32_t& ch) {
  if (encoding == Encoding::kUtf8)
    return DecodeUtf8(query, pos, ch);
  if (GbkCharLength(query, pos) != 2)
    return 0;
  ch = GbkPairCharacter(static_cast<unsigned char>(query[pos]),
                        static_cast<unsigned char>(query[pos + 1]));
  return ch == 0 ? 0 : 2;
}

std::string Hex(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::optional<MatchQuery> Parse(std::string_view query, Encoding encoding,
                                MatchQueryError* error) {
  auto compiled = std::make_shared<CompiledQuery>();
  std::u32string hanzi;
  std::size_t characters = 0;
  const auto refuse = [&](std::size_t offset, std::string message) {
    if (error)
      *error = {offset, std::move(message), characters};
    return std::nullopt;
  };
  for (std::size_t i = 0; i < query.size(); ++characters) {
    const auto c = static_cast<unsigned char>(query[i]);
    if (c < 0x80) {
      ++i;
      if (c == ' ' || c == '\'')
        continue;
      if (QuerySymbol(c) < 0)
        return refuse(i - 1, "byte " + std::to_string(i) +
                                 " of the query is no ASCII letter, digit, "
                                 "space or apostrophe");
      compiled->letters +=
          static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      continue;
    }
    char32_t ch = 0;
    const std::size_t length = DecodeOne(query, i, encoding, ch);
    if (length == 0)
      return refuse(i, "byte " + std::to_string(i + 1) + " of the query is no " +
                           (encoding == Encoding::kUtf8 ? "UTF-8" : "GBK") +
                           " character");
    if (!IsHanzi(ch))
      return refuse(i, "byte " + std::to_string(i + 1) +
                           " of the query begins " + Hex(ch) +
                           ", which is no hanzi, ASCII letter, digit, space "
                           "or apostrophe");
    compiled->letters += kHanziPlace;
    hanzi += ch;
    i += length;
  }
  if (compiled->letters.size() > kMaxQueryLetters)
    return refuse(query.size(),
                  "the query has more than " +
                      std::to_string(kMaxQueryLetters) +
                      (hanzi.empty() ? " letters and digits"
                                     : " letters, digits and hanzi"));
  if (compiled->letters.size() < 64)
    compiled->narrow = MakeMasks<NarrowBits>(compiled->letters, hanzi);
  else
    compiled->wide = MakeMasks<WideBits>(compiled->letters, hanzi);
  return MatchQuery{std::move(compiled)};
}

} // namespace

std::optional<MatchQuery> ParseMatchQuery(std::string_view utf8,
                                          MatchQueryError* error) {
  return Parse(utf8, Encoding::kUtf8, error);
}

std::optional<MatchQuery> ParseMatchQueryGbk(std::string_view gbk,
                                             MatchQueryError* error) {
  return Parse(gbk, Encoding::kGbk, error);
}

} // namespace qorvane
