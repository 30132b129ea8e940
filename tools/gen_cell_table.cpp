// Writes pinyin/CellTable.inc, the reading of every GBK two-byte code, from
// Unicode's Unihan readings, the code page 936 mapping of glibc's iconv and
// the hand choices of tools/cell_overrides.txt.
//
//   gen_cell_table [--verbose] --source-package TEXT UNIHAN OVERRIDES OUTPUT
//
// UNIHAN is the uncompressed Unihan_Readings.txt, TEXT names the package it
// came from (it goes into the banner). The output is written only when its
// content changes, and not at all when a check fails.

#include "Cp936Characters.h"
#include "SyllableTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvane {
namespace {

int errorCount = 0;

void Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << '\n';
  ++errorCount;
}

std::string Where(const std::string& file, int line) {
  return file + ':' + std::to_string(line);
}

std::string Hex(unsigned code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", code);
  return text;
}

// ---------------------------------------------------------------------------
// GBK zones. Every code of the table's rectangle (lead 0x81-0xFE, trail
// 0x40-0xFE) lies in exactly one.

enum Zone {
  kGbk3,
  kSymbolRows,
  kGbk5,
  kLevel1,
  kLevel2,
  kGbk4,
  kUserDefined,
  kTrail7F,
  kZoneCount
};

constexpr const char* kZoneNames[kZoneCount] = {
    "GBK/3 hanzi",
    "GBK/1 symbol rows",
    "GBK/5 symbols",
    "GB 2312 level 1",
    "GB 2312 level 2",
    "GBK/4 hanzi",
    "user-defined areas and 0xD7FA-0xD7FE",
    "trail byte 0x7F"};

Zone ZoneOf(unsigned code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  if (trail == 0x7F)
    return kTrail7F;
  if (trail >= 0xA1) {
    if (lead >= 0xA1 && lead <= 0xA9)
      return kSymbolRows;
    if (lead >= 0xB0 && lead <= 0xD7)
      return code <= 0xD7F9 ? kLevel1 : kUserDefined;
    if (lead >= 0xD8 && lead <= 0xF7)
      return kLevel2;
    if (lead >= 0xAA) // 0xAA-0xAF and 0xF8-0xFE
      return kUserDefined;
    return kGbk3;
  }
  if (lead <= 0xA0)
    return kGbk3;
  if (lead <= 0xA7)
    return kUserDefined;
  if (lead <= 0xA9)
    return kGbk5;
  return kGbk4;
}

// GBK/4 codes that hold no hanzi reading although iconv gives them a
// character: row 0xFE (compatibility ideographs and codes left unassigned)
// and the compatibility ideographs 0xFD9C-0xFDA0.
bool IsUnreadGbk4(unsigned code) {
  return (code >> 8) == 0xFE || (code >= 0xFD9C && code <= 0xFDA0);
}

constexpr unsigned kFo = 0xB7F0, kGei = 0xB8F8; // 佛 and 给

// The level-1 codes in code order.
std::vector<unsigned> Level1Codes() {
  std::vector<unsigned> codes;
  for (unsigned lead = 0xB0; lead <= 0xD7; ++lead)
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail)
      if ((lead << 8 | trail) <= 0xD7F9)
        codes.push_back(lead << 8 | trail);
  return codes;
}

template <typename F> void ForEachCode(F f) {
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
      f(lead << 8 | trail);
}

std::size_t Index(unsigned code) {
  return ((code >> 8) - 0x81) * 191 + ((code & 0xFF) - 0x40);
}

constexpr std::size_t kCells = 126 * 191;

// ---------------------------------------------------------------------------
// Text.

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return parts;
    text.remove_prefix(at + 1);
  }
}

// ---------------------------------------------------------------------------
// Syllables.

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

// The toneless spelling of a Unihan reading in SyllableTable's letters:
// ü is v in lv and nv, u in lue and nue and after j, q, x and y. Sets error
// and returns "" on a letter that a reading should not hold.
std::string Normalise(std::string_view reading, std::string& error) {
  const std::optional<std::u32string> letters = CodePointsFromUtf8(reading);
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

// Entries that no cell takes: the empty 394; lia, since GB 2312 files 俩
// under liang; jv, qv and xv, since ü is written u after j, q and x.
bool IsUsable(int n) { return n != 394 && n != 165 && (n < 401 || n > 403); }

// Syllable number of a normalised reading, or 0 where the table lacks it.
int SyllableNumber(const std::string& text) {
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

// GB 2312's reading order: alphabetical, but ü after u and before any other
// letter, so that lu < lv < luan and nu < nv < nuan.
std::string OrderKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c == 'v')
      key += "u\x01";
    else
      key += c;
  }
  return key;
}

// ---------------------------------------------------------------------------
// Unihan.

// The readings of one character, normalised, in the order of their fields.
struct Readings {
  std::vector<std::string> mandarin, hanyuPinyin, xhc1983, tghz2013;
};

struct Unihan {
  std::unordered_map<char32_t, Readings> readings;
  std::string unicodeVersion, date;
};

std::optional<Unihan> ReadUnihan(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  Unihan unihan;
  const int errorsBefore = errorCount;
  std::string line;
  int number = 0, fieldLines = 0;
  std::map<std::pair<char32_t, std::string>, int> seen;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = Where(path, number);
    if (line.empty())
      continue;
    if (line[0] == '#') {
      for (auto [prefix, value] :
           {std::pair{std::string_view("# Unicode version: "),
                      &unihan.unicodeVersion},
            std::pair{std::string_view("# Date: "), &unihan.date}})
        if (line.starts_with(prefix))
          *value = line.substr(prefix.size());
      continue;
    }
    const std::vector<std::string_view> columns = Split(line, '\t');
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
    if (field != "kMandarin" && field != "kHanyuPinyin" &&
        field != "kXHC1983" && field != "kTGHZ2013")
      continue;
    Readings& r = unihan.readings[scalar];
    std::vector<std::string>* into = field == "kMandarin"      ? &r.mandarin
                                     : field == "kHanyuPinyin" ? &r.hanyuPinyin
                                     : field == "kXHC1983"     ? &r.xhc1983
                                                               : &r.tghz2013;
    ++fieldLines;
    if (!seen.emplace(std::pair{scalar, field}, number).second) {
      Fail(where, field + " given twice for " + std::string(columns[0]));
      continue;
    }
    // kMandarin is a list of readings; the dictionary fields are lists of
    // 'locations:readings', readings separated by commas.
    for (std::string_view token : Split(columns[2], ' ')) {
      std::string_view list = token;
      if (field != "kMandarin") {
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
  if (fieldLines < 10000)
    Fail(path, "only " + std::to_string(fieldLines) +
                   " reading lines; is this Unihan_Readings.txt?");
  if (errorCount != errorsBefore)
    return std::nullopt;
  return unihan;
}

// ---------------------------------------------------------------------------
// Code page 936.

// The character of every two-byte code by glibc's CP936, the mapping the
// program itself uses; 0 where the code page leaves the code unassigned.
std::optional<std::vector<char32_t>> MapCodePage() {
  std::vector<char32_t> chars(kCells, 0);
  try {
    ForEachCode([&](unsigned code) {
      chars[Index(code)] = GbkPairCharacter(code >> 8, code & 0xFF);
    });
  } catch (const std::exception& e) {
    Fail("iconv", e.what());
    return std::nullopt;
  }
  return chars;
}

// ---------------------------------------------------------------------------
// Hand choices.

struct Override {
  unsigned code;
  int syllable; // 0: no reading
  bool outOfOrder;
  int line;
};

std::optional<std::map<unsigned, Override>>
ReadOverrides(const std::string& path, const std::vector<char32_t>& chars) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  const int errorsBefore = errorCount;
  std::map<unsigned, Override> overrides;
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = Where(path, number);
    if (line.empty() || line[0] == '#')
      continue;
    if (line == "[out-of-order]" || line == "[fixed]") {
      section = line;
      continue;
    }
    if (section.empty()) {
      Fail(where, "a line before the first section");
      continue;
    }
    std::istringstream fields(line.substr(0, line.find(" #")));
    std::string hex, character, syllable, rest;
    fields >> hex >> character >> syllable;
    if (syllable.empty() || (fields >> rest) || hex.size() != 4 ||
        hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
      Fail(where, "not a line 'CODE CHARACTER SYLLABLE'");
      continue;
    }
    const unsigned code = std::stoul(hex, nullptr, 16);
    const Zone zone = ZoneOf(code);
    if (code < 0x8100 || code >= 0xFF00 || (code & 0xFF) < 0x40 ||
        (code & 0xFF) == 0xFF ||
        (zone != kGbk3 && zone != kLevel1 && zone != kLevel2 &&
         zone != kGbk4) ||
        IsUnreadGbk4(code)) {
      Fail(where, Hex(code) + " is no hanzi code");
      continue;
    }
    const char32_t c = chars[Index(code)];
    if (c == 0 || Utf8FromCodePoint(c) != character) {
      Fail(where, "code page 936 has " +
                      (c == 0 ? std::string("nothing") : Utf8FromCodePoint(c)) +
                      " at " + Hex(code) + ", not " + character);
      continue;
    }
    Override o{code, 0, section == "[out-of-order]", number};
    if (syllable != "-") {
      o.syllable = SyllableNumber(syllable);
      if (o.syllable == 0) {
        Fail(where, "'" + syllable + "' is no syllable a cell can take");
        continue;
      }
    } else if (o.outOfOrder) {
      Fail(where, "a character out of the reading order needs a reading");
      continue;
    }
    if (o.outOfOrder && zone != kLevel1) {
      Fail(where, "only level-1 characters stand in the reading order");
      continue;
    }
    auto [it, inserted] = overrides.emplace(code, o);
    if (!inserted) {
      // A character may be both out of order and a cell worth pinning.
      if (it->second.syllable != o.syllable) {
        Fail(where, Hex(code) + " contradicts line " +
                        std::to_string(it->second.line));
        continue;
      }
      it->second.outOfOrder = it->second.outOfOrder || o.outOfOrder;
    }
  }
  if (errorCount != errorsBefore)
    return std::nullopt;
  return overrides;
}

// ---------------------------------------------------------------------------
// Readings.

int FirstMandarin(const Readings* r) {
  return r && !r->mandarin.empty() ? SyllableNumber(r->mandarin[0]) : 0;
}

std::string Describe(const Readings* r) {
  if (!r)
    return "no readings";
  std::string text;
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
  return text.empty() ? "no readings" : text;
}

struct Level1Stats {
  int notFirstMandarin = 0;
  std::vector<std::string> examples;
};

// Level 1 is sorted by reading, so a polyphonic character's cell is the
// reading that its place implies. Among the sequences of candidate readings
// that never fall in code order, take the one that agrees most often with
// the first kMandarin value; then, readings that more dictionaries give.
// Characters out of order and those without a reading sit outside.
void AssignLevel1(std::vector<int>& cells,
                  const std::map<unsigned, Override>& overrides,
                  const std::vector<char32_t>& chars, const Unihan& unihan,
                  Level1Stats& stats) {
  std::vector<int> ranked; // usable syllables in reading order
  for (int n = 1; n <= kSyllableCount; ++n)
    if (IsUsable(n))
      ranked.push_back(n);
  std::sort(ranked.begin(), ranked.end(), [](int a, int b) {
    return OrderKey(SyllableText(a)) < OrderKey(SyllableText(b));
  });
  std::array<int, kSyllableCount + 1> rankOf{};
  for (std::size_t i = 0; i < ranked.size(); ++i)
    rankOf[ranked[i]] = int(i);
  const int rankCount = int(ranked.size());

  struct Step {
    unsigned code;
    std::vector<long> weight; // by rank; -1 where no candidate
  };
  std::vector<Step> steps;
  for (unsigned code : Level1Codes()) {
    const auto o = overrides.find(code);
    if (o != overrides.end() && (o->second.outOfOrder || !o->second.syllable))
      continue;
    const auto found = unihan.readings.find(chars[Index(code)]);
    const Readings* r =
        found == unihan.readings.end() ? nullptr : &found->second;
    Step step{code, std::vector<long>(rankCount, -1)};
    if (o != overrides.end()) {
      step.weight[rankOf[o->second.syllable]] = 0;
    } else if (r) {
      const int first = FirstMandarin(r);
      for (const auto* field :
           {&r->mandarin, &r->hanyuPinyin, &r->xhc1983, &r->tghz2013})
        for (const std::string& text : *field)
          if (int n = SyllableNumber(text)) {
            long& w = step.weight[rankOf[n]];
            if (w < 0)
              w = n == first ? 1L << 20 : 0;
          }
      for (const auto* field : {&r->mandarin, &r->xhc1983, &r->tghz2013})
        for (int rank = 0; rank < rankCount; ++rank)
          if (step.weight[rank] >= 0 &&
              std::any_of(field->begin(), field->end(),
                          [&](const std::string& t) {
                            return SyllableNumber(t) == ranked[rank];
                          }))
            step.weight[rank] += 1;
    }
    if (std::none_of(step.weight.begin(), step.weight.end(),
                     [](long w) { return w >= 0; })) {
      Fail(Hex(code), Utf8FromCodePoint(chars[Index(code)]) +
                          " has no reading to place in level 1 (" +
                          Describe(r) + ")");
      return;
    }
    steps.push_back(std::move(step));
  }

  // best[j][rank]: the highest total of steps 0..j with step j at a rank no
  // higher than rank; from[j][rank]: the rank step j takes for that total.
  const std::size_t count = steps.size();
  std::vector<std::vector<long>> best(count, std::vector<long>(rankCount));
  std::vector<std::vector<int>> from(count, std::vector<int>(rankCount));
  for (std::size_t j = 0; j < count; ++j) {
    long running = -1;
    int at = -1;
    for (int rank = 0; rank < rankCount; ++rank) {
      const long w = steps[j].weight[rank];
      const long before = j == 0 ? 0 : best[j - 1][rank];
      if (w >= 0 && before >= 0 && w + before > running) {
        running = w + before;
        at = rank;
      }
      best[j][rank] = running;
      from[j][rank] = at;
    }
    if (running < 0) {
      Fail(Hex(steps[j].code),
           Utf8FromCodePoint(chars[Index(steps[j].code)]) +
               ": no reading keeps level 1 in reading order here");
      return;
    }
  }
  int rank = rankCount - 1;
  for (std::size_t j = count; j-- > 0;) {
    rank = from[j][rank];
    const unsigned code = steps[j].code;
    cells[Index(code)] = ranked[rank];
    const auto found = unihan.readings.find(chars[Index(code)]);
    const int first =
        found == unihan.readings.end() ? 0 : FirstMandarin(&found->second);
    if (ranked[rank] != first && !overrides.count(code)) {
      ++stats.notFirstMandarin;
      stats.examples.push_back(
          Hex(code) + " " + Utf8FromCodePoint(chars[Index(code)]) + " " +
          std::string(SyllableText(ranked[rank])) + " (kMandarin " +
          (first ? std::string(SyllableText(first)) : std::string("-")) + ")");
    }
  }
  std::reverse(stats.examples.begin(), stats.examples.end());
}

// Level 1 read in code order runs through the syllables in reading order
// but for the characters out of order, each of which breaks it.
void CheckLevel1Order(const std::vector<int>& cells,
                      const std::map<unsigned, Override>& overrides) {
  std::vector<unsigned> inOrder, outOfOrder;
  for (unsigned code : Level1Codes()) {
    if (cells[Index(code)] == 0)
      continue;
    const auto o = overrides.find(code);
    (o != overrides.end() && o->second.outOfOrder ? outOfOrder : inOrder)
        .push_back(code);
  }
  auto key = [&](unsigned code) {
    return OrderKey(SyllableText(cells[Index(code)]));
  };
  for (std::size_t i = 1; i < inOrder.size(); ++i)
    if (key(inOrder[i]) < key(inOrder[i - 1]))
      Fail(Hex(inOrder[i]), "level 1 falls out of reading order");
  for (unsigned code : outOfOrder) {
    const auto next = std::lower_bound(inOrder.begin(), inOrder.end(), code);
    const bool fits =
        (next == inOrder.begin() || key(*(next - 1)) <= key(code)) &&
        (next == inOrder.end() || key(code) <= key(*next));
    if (fits)
      Fail(Hex(code), "listed out of order but its reading fits its place");
  }
  if (outOfOrder.size() != 44)
    Fail("level 1", std::to_string(outOfOrder.size()) +
                        " characters out of order, not 44");
  for (unsigned code : {kFo, kGei})
    if (cells[Index(code)] != 0)
      Fail(Hex(code), "must have no reading");
}

std::string Banner(const Unihan& unihan, const std::string& sourcePackage) {
  const std::string date = unihan.date.substr(0, unihan.date.find(' '));
  return "// Generated by tools/gen_cell_table. Do not edit by hand; "
         "regenerate with\n"
         "//   cmake --build build --target regen-tables\n"
         "// from Unihan_Readings.txt (Unicode " +
         unihan.unicodeVersion + (date.empty() ? "" : ", dated " + date) +
         ") of the Debian\n"
         "// package " +
         sourcePackage +
         " (/usr/share/unicode/Unihan_Readings.txt.bz2),\n"
         "// with GBK codes mapped to Unicode by code page 936 (glibc iconv "
         "CP936), and\n"
         "// the hand choices of tools/cell_overrides.txt. A line per code "
         "with a\n"
         "// reading: {code, syllable number}, // character syllable\n";
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    std::ostringstream content;
    content << old.rdbuf();
    if (old && content.str() == text)
      return true;
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) {
      Fail(temporary, "cannot write");
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Fail(path, "cannot replace");
    return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  bool verbose = false;
  std::string sourcePackage;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--verbose")
      verbose = true;
    else if (arg == "--source-package" && i + 1 < argc)
      sourcePackage = argv[++i];
    else
      paths.emplace_back(arg);
  }
  if (paths.size() != 3 || sourcePackage.empty()) {
    std::cerr << "usage: gen_cell_table [--verbose] --source-package TEXT "
                 "Unihan_Readings.txt cell_overrides.txt CellTable.inc\n";
    return 2;
  }
  const std::optional<Unihan> unihan = ReadUnihan(paths[0]);
  const std::optional<std::vector<char32_t>> chars = MapCodePage();
  if (!unihan || !chars)
    return 1;
  const std::optional<std::map<unsigned, Override>> overrides =
      ReadOverrides(paths[1], *chars);
  if (!overrides)
    return 1;

  std::vector<int> cells(kCells, 0);
  auto readingsOf = [&](unsigned code) -> const Readings* {
    const auto found = unihan->readings.find((*chars)[Index(code)]);
    return found == unihan->readings.end() ? nullptr : &found->second;
  };
  // Outside level 1 a cell is the first kMandarin value: the reading
  // customary in mainland China (a second value, if any, is Taiwan's).
  ForEachCode([&](unsigned code) {
    const Zone zone = ZoneOf(code);
    if ((zone == kGbk3 || zone == kLevel2 || zone == kGbk4) &&
        !IsUnreadGbk4(code) && (*chars)[Index(code)] != 0)
      cells[Index(code)] = FirstMandarin(readingsOf(code));
  });
  Level1Stats level1;
  AssignLevel1(cells, *overrides, *chars, *unihan, level1);

  std::vector<std::string> overridden;
  for (const auto& [code, o] : *overrides) {
    const int first = FirstMandarin(readingsOf(code));
    if (first != o.syllable)
      overridden.push_back(
          Hex(code) + " " + Utf8FromCodePoint((*chars)[Index(code)]) + " " +
          (o.syllable ? std::string(SyllableText(o.syllable)) : "-") + " (" +
          Describe(readingsOf(code)) + ")");
    cells[Index(code)] = o.syllable;
  }
  if (errorCount == 0)
    CheckLevel1Order(cells, *overrides);

  std::array<int, kZoneCount> codes{}, withChar{}, withReading{};
  std::array<int, kSyllableCount + 1> bySyllable{};
  std::string text = Banner(*unihan, sourcePackage);
  ForEachCode([&](unsigned code) {
    const Zone zone = ZoneOf(code);
    const int n = cells[Index(code)];
    ++codes[zone];
    withChar[zone] += (*chars)[Index(code)] != 0;
    if (n == 0)
      return;
    ++withReading[zone];
    ++bySyllable[n];
    char head[32];
    std::snprintf(head, sizeof head, "{0x%04X, %d}, // ", code, n);
    text += head + Utf8FromCodePoint((*chars)[Index(code)]) + " " +
            std::string(SyllableText(n)) + "\n";
  });
  if (withReading[kLevel1] != 3753)
    Fail("level 1",
         std::to_string(withReading[kLevel1]) + " readings, not 3753");
  if (withReading[kLevel2] != 3007)
    Fail("level 2",
         std::to_string(withReading[kLevel2]) + " readings, not 3007");
  for (Zone zone : {kSymbolRows, kGbk5, kUserDefined, kTrail7F})
    if (withReading[zone] != 0)
      Fail(kZoneNames[zone], "holds readings");

  if (verbose || errorCount) {
    std::cerr << "gen_cell_table: codes, with a character, with a reading\n";
    int total = 0;
    for (int z = 0; z < kZoneCount; ++z) {
      std::fprintf(stderr, "  %-38s %5d %5d %5d\n", kZoneNames[z], codes[z],
                   withChar[z], withReading[z]);
      total += withReading[z];
    }
    std::fprintf(stderr, "  %-38s %5zu %5s %5d\n", "all cells", kCells, "",
                 total);
    std::cerr << "  level 1: " << level1.notFirstMandarin
              << " cells other than the first kMandarin reading\n";
    for (const std::string& line : level1.examples)
      std::cerr << "    " << line << '\n';
    std::cerr << "  hand choices that differ from the source: "
              << overridden.size() << '\n';
    for (const std::string& line : overridden)
      std::cerr << "    " << line << '\n';
    std::cerr << "  characters per appended syllable:";
    for (int n = 395; n <= kSyllableCount; ++n)
      std::cerr << ' ' << SyllableText(n) << '=' << bySyllable[n];
    std::cerr << '\n';
  }
  if (errorCount) {
    std::cerr << "gen_cell_table: " << errorCount << " check(s) failed; "
              << paths[2] << " left as it was\n";
    return 1;
  }
  return WriteIfChanged(paths[2], text) ? 0 : 1;
}

} // namespace
} // namespace qorvane

int main(int argc, char** argv) { return qorvane::Run(argc, argv); }
