#include <qorvane/CodePage936.h>
#include <qorvane/Readings.h>

#include "pinyin/CellTable.h"
#include "pinyin/GbkChar.h"
#include "readings/ReadingSyllables.h"
#include "readings/UserPhrases.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace qorvane {
namespace {

// The letters of pinyin with a tone mark, as UTF-8, and the letter each
// stands for in the table's spelling: ü is v there. GBK has the lower-case
// vowels in row 8 (ā 0xA8A1 to ü 0xA8B9) and ń ň (0xA8BD, 0xA8BE) for the
// syllable n; ǹ and ḿ, which code page 936 leaves out, the upper-case
// letters and the combining marks of decomposed text come from UTF-8
// files. ê (0xA8BA) has no syllable of its own in the table, so it is not
// here.
struct MarkedLetter {
  std::string_view utf8;
  char letter;
};
// clang-format off
constexpr MarkedLetter kMarkedLetters[] = {
    {"ā", 'a'}, {"á", 'a'}, {"ǎ", 'a'}, {"à", 'a'},
    {"ē", 'e'}, {"é", 'e'}, {"ě", 'e'}, {"è", 'e'},
    {"ī", 'i'}, {"í", 'i'}, {"ǐ", 'i'}, {"ì", 'i'},
    {"ō", 'o'}, {"ó", 'o'}, {"ǒ", 'o'}, {"ò", 'o'},
    {"ū", 'u'}, {"ú", 'u'}, {"ǔ", 'u'}, {"ù", 'u'},
    {"ǖ", 'v'}, {"ǘ", 'v'}, {"ǚ", 'v'}, {"ǜ", 'v'}, {"ü", 'v'},
    {"ń", 'n'}, {"ň", 'n'}, {"ǹ", 'n'}, {"ḿ", 'm'},
    {"Ā", 'a'}, {"Á", 'a'}, {"Ǎ", 'a'}, {"À", 'a'},
    {"Ē", 'e'}, {"É", 'e'}, {"Ě", 'e'}, {"È", 'e'},
    {"Ī", 'i'}, {"Í", 'i'}, {"Ǐ", 'i'}, {"Ì", 'i'},
    {"Ō", 'o'}, {"Ó", 'o'}, {"Ǒ", 'o'}, {"Ò", 'o'},
    {"Ū", 'u'}, {"Ú", 'u'}, {"Ǔ", 'u'}, {"Ù", 'u'},
    {"Ǖ", 'v'}, {"Ǘ", 'v'}, {"Ǚ", 'v'}, {"Ǜ", 'v'}, {"Ü", 'v'},
    {"u\xCC\x88", 'v'}, {"U\xCC\x88", 'v'}, // u and a combining diaeresis
    {"u:", 'v'}, {"U:", 'v'},                 // as CC-CEDICT writes ü
};
// clang-format on
// The combining tone marks of decomposed text: macron, acute, caron, grave.
constexpr std::string_view kCombiningTones[] = {"\xCC\x84", "\xCC\x81",
                                                "\xCC\x8C", "\xCC\x80"};

// A UTF-8 syllable as the table spells it: tone marks taken off, ü as v,
// a tone number 0 to 5 at the end dropped (5 and 0 both mark the neutral
// tone), ASCII letters in lower case.
std::string Toneless(std::string_view utf8) {
  std::string plain;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::string_view rest = utf8.substr(pos);
    const auto marked = std::find_if(
        std::begin(kMarkedLetters), std::end(kMarkedLetters),
        [&](const MarkedLetter& m) { return rest.starts_with(m.utf8); });
    if (marked != std::end(kMarkedLetters)) {
      plain += marked->letter;
      pos += marked->utf8.size();
      continue;
    }
    const auto tone =
        std::find_if(std::begin(kCombiningTones), std::end(kCombiningTones),
                     [&](std::string_view t) { return rest.starts_with(t); });
    if (tone != std::end(kCombiningTones)) {
      pos += tone->size();
      continue;
    }
    const char c = utf8[pos++];
    plain += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (plain.size() > 1 && plain.back() >= '0' && plain.back() <= '5')
    plain.pop_back();
  return plain;
}

// The syllable number of a user's syllable, or 0: the spellings of the
// reading modes' syllables (fo, gei, shei, ng too), with or without tones,
// lower or upper case, ü written v or ü (lüe also as lve or nve); not the
// legacy table's empty entry, nor its jv, qv, xv, which are spelt ju, qu,
// xu.
unsigned SyllableNumber(std::string_view utf8) {
  std::string lower = Toneless(utf8);
  if (lower == "lve")
    lower = "lue";
  else if (lower == "nve")
    lower = "nue";
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n)
    if (n != 394 && (n < 401 || n > 403) && ReadingSyllableText(n) == lower)
      return n;
  return 0;
}

// Whether a character of UTF-8 is a CJK ideograph, of the unified blocks
// (with extension A) or the compatibility block: a hanzi that the legacy
// code gives no reading, as 佛 (fo) or 嗯 (ng), is one all the same.
bool IsIdeograph(std::string_view utf8) {
  if (utf8.size() != 3)
    return false;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(utf8[i]);
  };
  const char32_t c = char32_t(byte(0) & 0x0F) << 12 |
                     char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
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
    if (CellTable[CellIndex(lead, trail)] == 0 &&
        !IsIdeograph(Utf8FromGbk(gbk.substr(pos, 2))))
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
  // The syllables are read in UTF-8 whatever the file's encoding, so that
  // the tone-marked letters of GBK's row 8 are the same letters as in a
  // UTF-8 file, and a message quoting a syllable is UTF-8 as well.
  std::string utf8;
  if (encoding == DictionaryEncoding::kUtf8) {
    utf8 = line.substr(tab + 1);
    if (FindInvalidUtf8(utf8) != std::string_view::npos)
      return Fail(number, "the syllables are not valid UTF-8", error);
  } else {
    utf8 = Utf8FromGbk(line.substr(tab + 1));
  }
  syllables.clear();
  std::string_view rest = utf8;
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

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The encoding the text is read in, with a UTF-8 byte-order mark taken off
// text; nullopt, and why in error, for a text that cannot be read so.
std::optional<DictionaryEncoding> ResolveEncoding(std::string_view& text,
                                                  DictionaryEncoding encoding,
                                                  DictionaryError& error) {
  // Notepad's "Unicode" is UTF-16: neither FF FE nor FE FF starts a GBK
  // character, so the mark is named whatever the encoding asked for.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    Fail(1,
         "the text is UTF-16 (it starts with a UTF-16 byte-order mark); save "
         "it as UTF-8 or GBK",
         error);
    return std::nullopt;
  }
  if (text.starts_with(kUtf8Bom)) {
    // EF BB is a GBK hanzi: read as GBK, the mark would become a phrase's
    // first character.
    if (encoding == DictionaryEncoding::kGbk) {
      Fail(1, "the text starts with a UTF-8 byte-order mark but is read as GBK",
           error);
      return std::nullopt;
    }
    text.remove_prefix(kUtf8Bom.size());
    return DictionaryEncoding::kUtf8;
  }
  if (encoding != DictionaryEncoding::kAuto)
    return encoding;
  // GBK hanzi seldom make valid UTF-8 for more than a few characters, and
  // ASCII alone reads the same in both.
  return FindInvalidUtf8(text) == std::string_view::npos
             ? DictionaryEncoding::kUtf8
             : DictionaryEncoding::kGbk;
}

} // namespace

std::optional<UserDictionary>
ParseUserDictionary(std::string_view text, DictionaryEncoding encoding,
                    DictionaryError& error,
                    std::vector<std::string>& warnings) {
  const std::optional<DictionaryEncoding> resolved =
      ResolveEncoding(text, encoding, error);
  if (!resolved)
    return std::nullopt;
  struct Entry {
    std::vector<std::uint16_t> syllables;
    std::size_t line;
  };
  std::map<std::string, Entry> phrases;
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
    if (!ParseLine(line, number, *resolved, gbk, syllables, error))
      return std::nullopt;
    auto [entry, added] = phrases.try_emplace(gbk);
    if (!added)
      warnings.push_back("line " + std::to_string(number) + ": '" +
                         Utf8FromGbk(gbk) + "' is also on line " +
                         std::to_string(entry->second.line) + "; line " +
                         std::to_string(number) + " is used");
    entry->second = {std::move(syllables), number};
  }
  auto parsed = std::make_shared<UserPhrases>();
  for (auto& [gbk, entry] : phrases) {
    ReadingPhrase phrase{gbk, {}};
    std::copy(entry.syllables.begin(), entry.syllables.end(),
              phrase.syllables.begin());
    parsed->phrases.push_back(phrase);
  }
  error = {};
  return UserDictionary{std::move(parsed)};
}

std::optional<UserDictionary> ParseUserDictionary(std::string_view text,
                                                  DictionaryEncoding encoding,
                                                  DictionaryError& error) {
  std::vector<std::string> warnings;
  return ParseUserDictionary(text, encoding, error, warnings);
}

} // namespace qorvane
