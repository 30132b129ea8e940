/*
 * Reads the kMandarin, kHanyuPinyin, kXHC1983 and kTGHZ2013 lines of a Unihan readings file into
 * per-character lists of toneless spellings, and maps those spellings to syllable numbers.
 * ReadUnihan splits each line, picks the target list, and passes every reading through Normalise.
 * Each fault is reported with Fail, and the result is nullopt once FailureCount has risen during
 * the read. SyllableNumber, FirstMandarin and Describe then work on the Readings that ReadUnihan
 * built.
 */
#include "tools/common/UnihanReadings.h"

#include "codepage/Cp936Characters.h"
#include "pinyin/SyllableTable.h"
#include "tools/common/Diagnostics.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace qorvane {
namespace {

// The letters with tone marks by the letter they stand for without them; ü
// is kept (as U+00FC) until the letter before it settles its spelling. The
// combining grave, acute, macron and caron, as in m̄ and ê̄, are dropped.
struct Toneless {
  char32_t plain; // 0: dropped
  std::u32string_view marked;
};
constexpr Toneless kToneless[] = {
    {U'a', U"āáǎà"}, {U'e', U"ēéěèêếề"}, {U'i', U"īíǐì"},
    {U'o', U"ōóǒò"}, {U'u', U"ūúǔù"},    {U'ü', U"üǖǘǚǜ"},
    {U'm', U"ḿ"},    {U'n', U"ńňǹ"},     {0, U"\u0300\u0301\u0304\u030C"}};

} // namespace

// Works in two passes: the first strips tone marks through kToneless and keeps ü, and the second
// spells ü by the letter before it. For example, "lüè" becomes l,ü,e and then "lue" because an e
// follows; "nǚ" becomes "nv" and "jū" becomes "ju".
std::string Normalise(std::string_view reading, std::string& error) {
  const std::optional<std::u32string> letters = CodePointsFromUtf8(reading);
  // An empty reading is an error too, so an empty result always means failure.
  if (!letters || letters->empty()) {
    error = "malformed reading '" + std::string(reading) + "'";
    return "";
  }
  std::u32string plain;
  for (char32_t c : *letters) {
    if (c >= U'a' && c <= U'z') {
      plain += c;
      continue;
    }
    const Toneless* found = std::find_if(
        std::begin(kToneless), std::end(kToneless), [c](const Toneless& t) {
          return t.marked.find(c) != std::u32string_view::npos;
        });
    if (found == std::end(kToneless)) {
      error = "unexpected letter U+" + Hex(c).substr(2) + " in reading '" +
              std::string(reading) + "'";
      return "";
    }
    // Combining marks map to 0 and add no letter, so "ê̄" ends as "e".
    if (found->plain != 0)
      plain += found->plain;
  }
  std::string out;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char32_t c = plain[i];
    if (c != U'ü') {
      out += char(c);
      continue;
    }
    // A leading ü has no letter before it, so it falls through to the error below.
    const char before = i > 0 ? char(plain[i - 1]) : 0;
    const bool eFollows = i + 1 < plain.size() && plain[i + 1] == U'e';
    if (before == 'l' || before == 'n')
      out += eFollows ? 'u' : 'v';
    else if (before == 'j' || before == 'q' || before == 'x' || before == 'y')
      out += 'u';
    else {
      error = "ü after '" + std::string(1, before) + "' in reading '" +
              std::string(reading) + "'";
      return "";
    }
  }
  return out;
}

bool IsUsable(int n) { return n != 394 && n != 165 && (n < 401 || n > 403); }

int SyllableNumber(const std::string& text) {
  // Built once, on the first call, from usable numbers only, so an excluded number's text maps to
  // 0; if two numbers share a text, emplace keeps the lower one.
  static const std::map<std::string, int> numbers = [] {
    std::map<std::string, int> m;
    for (int n = 1; n <= kSyllableCount; ++n)
      if (IsUsable(n))
        m.emplace(std::string(SyllableText(n)), n);
    return m;
  }();
  const auto found = numbers.find(text);
  return found == numbers.end() ? 0 : found->second;
}

std::optional<Unihan> ReadUnihan(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  Unihan unihan;
  // Failures are counted from this point so that faults reported earlier elsewhere do not make
  // this read fail.
  const int errorsBefore = FailureCount();
  std::string line;
  int number = 0, fieldLines = 0;
  std::map<std::pair<char32_t, std::string>, int> seen;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = Where(path, number);
    if (line.empty())
      continue;
    if (line[0] == '#') {
      // Only the version and date header lines are kept; other comment lines are skipped.
      for (auto [prefix, value] :
           {std::pair{std::string_view("# Unicode version: "),
                      &unihan.unicodeVersion},
            std::pair{std::string_view("# Date: "), &unihan.date}})
        if (line.starts_with(prefix))
          *value = line.substr(prefix.size());
      continue;
    }
    const std::vector<std::string_view> columns = Split(line, '\t');
    // A length of 6 to 8 allows 4 to 6 hex digits after "U+".
    if (columns.size() != 3 || !columns[0].starts_with("U+") ||
        columns[0].size() < 6 || columns[0].size() > 8 ||
        !columns[1].starts_with('k') || columns[2].empty()) {
      Fail(where, "not a line 'U+code<TAB>field<TAB>value'");
      continue;
    }
    const std::string_view hex = columns[0].substr(2);
    if (hex.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
      Fail(where, "bad code point '" + std::string(columns[0]) + "'");
      continue;
    }
    const char32_t scalar = std::stoul(std::string(hex), nullptr, 16);
    const std::string field(columns[1]);
    // Other fields are skipped before any map entry is made.
    if (field != "kMandarin" && field != "kHanyuPinyin" &&
        field != "kXHC1983" && field != "kTGHZ2013")
      continue;
    // The entry is created even if every reading later fails to normalise, leaving it empty.
    Readings& r = unihan.readings[scalar];
    std::vector<std::string>* into = field == "kMandarin"      ? &r.mandarin
                                     : field == "kHanyuPinyin" ? &r.hanyuPinyin
                                     : field == "kXHC1983"     ? &r.xhc1983
                                                               : &r.tghz2013;
    // Duplicate lines count toward fieldLines as well.
    ++fieldLines;
    // The first line for each (character, field) pair wins; a repeat is reported and its value
    // ignored.
    if (!seen.emplace(std::pair{scalar, field}, number).second) {
      Fail(where, field + " given twice for " + std::string(columns[0]));
      continue;
    }
    // kMandarin is a list of readings; the dictionary fields are lists of
    // 'locations:readings', readings separated by commas.
    for (std::string_view token : Split(columns[2], ' ')) {
      std::string_view list = token;
      if (field != "kMandarin") {
        // The token must be "places:readings" with exactly one colon and places drawn from digits,
        // '.', ',' and '*'. For example, "12.3:xī,qī" gives the list "xī,qī", which yields "xi"
        // and "qi".
        const std::size_t colon = token.find(':');
        const std::string_view place = token.substr(0, colon);
        if (colon == std::string_view::npos || place.empty() ||
            place.find_first_not_of("0123456789.,*") !=
                std::string_view::npos ||
            token.find(':', colon + 1) != std::string_view::npos) {
          Fail(where, "bad " + field + " entry '" + std::string(token) + "'");
          continue;
        }
        list = token.substr(colon + 1);
      }
      for (std::string_view reading :
           field == "kMandarin" ? std::vector{list} : Split(list, ',')) {
        std::string error;
        std::string text = Normalise(reading, error);
        if (text.empty())
          Fail(where, error);
        else
          into->push_back(std::move(text));
      }
    }
  }
  if (unihan.unicodeVersion.empty())
    Fail(path, "no '# Unicode version:' line");
  // Fewer than 10000 kept field lines rejects the file.
  if (fieldLines < 10000)
    Fail(path, "only " + std::to_string(fieldLines) +
                   " reading lines; is this Unihan_Readings.txt?");
  if (FailureCount() != errorsBefore)
    return std::nullopt;
  return unihan;
}

int FirstMandarin(const Readings* r) {
  // Gives 0 for null, for an empty kMandarin list, and for a first reading that no usable number
  // has.
  return r && !r->mandarin.empty() ? SyllableNumber(r->mandarin[0]) : 0;
}

std::string Describe(const Readings* r) {
  if (!r)
    return "no readings";
  std::string text;
  // Nonempty lists are joined with "; ". For example, mandarin {zhong, chong} with xhc1983 {zhong}
  // gives "kMandarin: zhong chong; kXHC1983: zhong".
  auto list = [&](const char* name, const std::vector<std::string>& v) {
    if (v.empty())
      return;
    text += std::string(text.empty() ? "" : "; ") + name + ":";
    for (const std::string& s : v)
      text += " " + s;
  };
  list("kMandarin", r->mandarin);
  list("kHanyuPinyin", r->hanyuPinyin);
  list("kXHC1983", r->xhc1983);
  list("kTGHZ2013", r->tghz2013);
  // A Readings with every list empty reads the same as a null one.
  return text.empty() ? "no readings" : text;
}

} // namespace qorvane
