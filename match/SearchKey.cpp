#include "match/MatchChars.h"
#include "match/TextChars.h"

#include <qorvane/Match.h>

#include <algorithm>
#include <bit>
#include <array>
#include <string>
#include <vector>

namespace qorvane {
namespace {

// The symbols of a character as key letters: digits, then A to Z.
constexpr char KeyLetter(unsigned symbol) {
  return symbol < 10 ? static_cast<char>('0' + symbol)
                     : static_cast<char>('A' + symbol - 10);
}

// Every trigram of the letters that three consecutive characters taking
// part may take (a character that takes nothing is passed over, one that
// breaks a run starts afresh), each once, in order, space-separated.
template <class Chars> std::string KeyOf(Chars chars) {
  std::vector<std::uint32_t> trigrams; // three symbols of 6 bits
  std::array<std::uint64_t, 2> last{}; // the two characters before
  unsigned held = 0;                   // how many of them there are
  MatchChar c;
  while (chars.Next(c)) {
    const auto role = static_cast<MatchRole>(c.role);
    if (role == MatchRole::kTakesNothing)
      continue;
    if (role == MatchRole::kBreaks) {
      held = 0;
      continue;
    }
    if (held == 2)
      for (std::uint64_t a = last[0]; a != 0; a &= a - 1)
        for (std::uint64_t b = last[1]; b != 0; b &= b - 1)
          for (std::uint64_t s = c.symbols; s != 0; s &= s - 1)
            trigrams.push_back(static_cast<std::uint32_t>(
                std::countr_zero(a) << 12 | std::countr_zero(b) << 6 |
                std::countr_zero(s)));
    if (held == 2)
      last[0] = last[1];
    last[held == 2 ? 1 : held] = c.symbols;
    held = std::min(held + 1, 2u);
  }
  std::sort(trigrams.begin(), trigrams.end());
  trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());
  std::string key;
  key.reserve(trigrams.size() * 4);
  for (const std::uint32_t t : trigrams) {
    if (!key.empty())
      key += ' ';
    key += KeyLetter(t >> 12);
    key += KeyLetter(t >> 6 & 63);
    key += KeyLetter(t & 63);
  }
  return key;
}

} // namespace

std::string SearchKeyGbk(std::string_view gbk) {
  return KeyOf(GbkChars{gbk, BuiltInMatchTable()});
}

std::string SearchKeyUtf8(std::string_view utf8) {
  return KeyOf(Utf8Chars{utf8, BuiltInMatchTable()});
}

} // namespace qorvane
