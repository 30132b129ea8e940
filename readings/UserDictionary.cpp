#include <qorvane/CodePage936.h>
#include <qorvane/Readings.h>

#include "CellTable.h"
#include "GbkChar.h"
#include "SyllableTable.h"
#include "UserPhrases.h"

#include <algorithm>
#include <map>

namespace qorvane {
namespace {

// The syllable number of a user's syllable, or 0: the table's spellings,
// lower or upper case, ü written v (lüe also as lve or nve); not the empty
// entry, nor jv, qv, xv, which are spelt ju, qu, xu.
unsigned SyllableNumber(std::string_view text) {
  std::string lower;
  for (char c : text)
    lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "lve")
    lower = "lue";
  else if (lower == "nve")
    lower = "nue";
  for (unsigned n = 1; n <= kSyllableCount; ++n)
    if (n != 394 && (n < 401 || n > 403) && SyllableText(n) == lower)
      return n;
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Fail(std::size_t line, const std::string& why, DictionaryError& error) {
  error.line = line;
  error.message = "line " + std::to_string(line) + ": " + why;
  return false;
}

// Reads one line that is not blank nor a comment into gbk and syllables.
bool ParseLine(std::string_view line, std::size_t number,
               DictionaryEncoding encoding, std::string& gbk,
               std::vector<std::uint16_t>& syllables, DictionaryError& error) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos)
    return Fail(number, "no tab between the phrase and its syllables", error);
  const std::string_view phrase = Trimmed(line.substr(0, tab));
  if (encoding == DictionaryEncoding::kUtf8) {
    if (FindInvalidUtf8(phrase) != std::string_view::npos)
      return Fail(number, "the phrase is not valid UTF-8", error);
    // GbkFromUtf8 gives "?" for a character outside code page 936, which
    // the check below then names.
    gbk = *GbkFromUtf8(phrase);
    if (Utf8FromGbk(gbk) != phrase)
      return Fail(number, "a character of the phrase is outside GBK", error);
  } else {
    gbk = std::string(phrase);
  }
  if (gbk.empty())
    return Fail(number, "no phrase before the tab", error);
  for (std::size_t pos = 0; pos < gbk.size(); pos += 2) {
    const auto lead = static_cast<unsigned char>(gbk[pos]);
    if (GbkCharLength(gbk, pos) != 2 ||
        !HasCell(lead, static_cast<unsigned char>(gbk[pos + 1])))
      return Fail(number,
                  "character " + std::to_string(pos / 2 + 1) +
                      " of the phrase is not a GBK hanzi",
                  error);
    const auto trail = static_cast<unsigned char>(gbk[pos + 1]);
    if (CellTable[CellIndex(lead, trail)] == 0 ||
        Utf8FromGbk(gbk.substr(pos, 2)) == "\xEF\xBF\xBD")
      return Fail(number,
                  "character " + std::to_string(pos / 2 + 1) +
                      " of the phrase is not a GBK hanzi",
                  error);
  }
  const std::size_t characters = gbk.size() / 2;
  if (characters > kMaxUserPhraseChars)
    return Fail(number,
                "more than " + std::to_string(kMaxUserPhraseChars) +
                    " characters",
                error);
  syllables.clear();
  std::string_view rest = line.substr(tab + 1);
  while (!(rest = Trimmed(rest)).empty()) {
    const std::size_t end = rest.find_first_of(" \t");
    const std::string_view syllable = rest.substr(0, end);
    const unsigned n = SyllableNumber(syllable);
    if (n == 0)
      return Fail(number, "unknown syllable '" + std::string(syllable) + "'",
                  error);
    syllables.push_back(static_cast<std::uint16_t>(n));
    rest =
        end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  if (syllables.size() != characters)
    return Fail(number,
                std::to_string(syllables.size()) + " syllables for " +
                    std::to_string(characters) + " characters",
                error);
  return true;
}

} // namespace

std::optional<UserDictionary> ParseUserDictionary(std::string_view text,
                                                  DictionaryEncoding encoding,
                                                  DictionaryError& error) {
  std::map<std::string, std::vector<std::uint16_t>> phrases;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // A "#" in GBK text is always the ASCII character: GBK trail bytes
    // are 0x40 or above.
    line = line.substr(0, line.find('#'));
    if (Trimmed(line).empty())
      continue;
    std::string gbk;
    std::vector<std::uint16_t> syllables;
    if (!ParseLine(line, number, encoding, gbk, syllables, error))
      return std::nullopt;
    phrases[gbk] = std::move(syllables);
  }
  auto parsed = std::make_shared<UserPhrases>();
  for (auto& [gbk, syllables] : phrases) {
    ReadingPhrase phrase{gbk, {}};
    std::copy(syllables.begin(), syllables.end(), phrase.syllables.begin());
    parsed->phrases.push_back(phrase);
  }
  error = {};
  return UserDictionary{std::move(parsed)};
}

} // namespace qorvane
