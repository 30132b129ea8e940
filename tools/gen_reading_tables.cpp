// Writes the tables of the reading modes (readings/):
//   PhraseTable.inc      phrases whose readings differ from their characters'
//   PhraseCharTable.inc  characters whose most frequent reading differs from
//                        the cell table's
//   AllReadingsTable.inc every reading of each polyphone
//   SurnameTable.inc     the surnames of tools/surnames.txt
// from Rime's luna_pinyin.dict.yaml (traditional forms, mapped to simplified
// ones through OpenCC's t2s), Unicode's Unihan readings and the surname list.
//
//   gen_reading_tables --rime-package TEXT --opencc-package TEXT
//       --unihan-package TEXT --t2s T2S_JSON
//       DICT_YAML UNIHAN SURNAMES OUTPUT_DIR
//
// Each output is written only when its content changes, and none at all
// when a check fails.

#include "CellTable.h"
#include "Cp936Characters.h"
#include "Diagnostics.h"
#include "SyllableTable.h"
#include "TableFile.h"
#include "UnihanReadings.h"

#include <qorvane/CodePage936.h>

#include <opencc/opencc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvane {
namespace {

// The longest phrase the table takes; rime's few longer ones are sayings.
constexpr std::size_t kMaxPhraseChars = 8;
// The most readings of one character that the every-reading table keeps.
constexpr std::size_t kMaxCharReadings = 8;

std::string Escaped(std::string_view gbk) {
  std::string text = "\"";
  for (unsigned char c : gbk) {
    char byte[5];
    std::snprintf(byte, sizeof byte, "\\x%02X", c);
    text += byte;
  }
  return text + "\"";
}

// ---------------------------------------------------------------------------
// Syllables.

// Every syllable of the table by its text, but the empty entry and jv, qv,
// xv, which are spelt ju, qu, xu.
int SyllableNumber(std::string_view text) {
  static const std::map<std::string, int, std::less<>> numbers = [] {
    std::map<std::string, int, std::less<>> m;
    for (int n = 1; n <= kSyllableCount; ++n)
      if (n != 394 && (n < 401 || n > 403))
        m.emplace(std::string(SyllableText(n)), n);
    return m;
  }();
  const auto found = numbers.find(text);
  return found == numbers.end() ? 0 : found->second;
}

// A rime syllable in the table's spelling: rime writes lüe and nüe as lve
// and nve.
int RimeSyllable(std::string_view text) {
  if (text == "lve")
    return SyllableNumber("lue");
  if (text == "nve")
    return SyllableNumber("nue");
  return SyllableNumber(text);
}

// The syllable number of a Unihan reading, or 0.
int UnihanSyllable(std::string_view reading) {
  std::string error;
  return SyllableNumber(Normalise(reading, error));
}

std::string SyllablesText(const std::vector<int>& syllables) {
  std::string text;
  for (int n : syllables) {
    if (!text.empty())
      text += ' ';
    text += SyllableText(n);
  }
  return text;
}

// ---------------------------------------------------------------------------
// GBK.

// The GBK code of each character of utf8, or nullopt when one is not a
// hanzi with a reading in the cell table (the reading modes leave every
// other character to the legacy code).
std::optional<std::vector<unsigned>> HanziCodes(std::string_view utf8) {
  const std::optional<std::string> gbk = GbkFromUtf8(utf8);
  const std::optional<std::u32string> points = CodePointsFromUtf8(utf8);
  if (!gbk || !points || gbk->size() != 2 * points->size())
    return std::nullopt;
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < gbk->size(); i += 2) {
    const unsigned lead = static_cast<unsigned char>((*gbk)[i]);
    const unsigned trail = static_cast<unsigned char>((*gbk)[i + 1]);
    if (!HasCell(lead, trail) || CellTable[CellIndex(lead, trail)] == 0 ||
        GbkPairCharacter(lead, trail) != (*points)[i / 2])
      return std::nullopt;
    codes.push_back(lead << 8 | trail);
  }
  return codes;
}

std::string GbkOf(const std::vector<unsigned>& codes) {
  std::string gbk;
  for (unsigned code : codes) {
    gbk += static_cast<char>(code >> 8);
    gbk += static_cast<char>(code & 0xFF);
  }
  return gbk;
}

// ---------------------------------------------------------------------------
// Rime's dictionary.

struct RimeEntry {
  std::string text;
  std::vector<int> syllables;
  double weight; // 0 where the line gives none
};

std::optional<std::vector<RimeEntry>> ReadRime(const std::string& path,
                                               int& unknownSyllables) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  std::vector<RimeEntry> entries;
  std::string line;
  bool body = false;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!body) {
      body = line == "...";
      continue;
    }
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() < 2 || columns.size() > 3 || columns[0].empty()) {
      Fail(path + ':' + std::to_string(number),
           "not 'text<TAB>code[<TAB>weight]'");
      continue;
    }
    RimeEntry entry{std::string(columns[0]), {}, 0};
    bool known = true;
    for (std::string_view syllable : Split(columns[1], ' ')) {
      const int n = RimeSyllable(syllable);
      known = known && n != 0;
      entry.syllables.push_back(n);
    }
    if (!known) {
      ++unknownSyllables;
      continue;
    }
    if (columns.size() == 3) {
      std::string weight(columns[2]);
      const bool percent = !weight.empty() && weight.back() == '%';
      if (percent)
        weight.pop_back();
      try {
        entry.weight = std::stod(weight);
      } catch (const std::exception&) {
        Fail(path + ':' + std::to_string(number), "bad weight");
        continue;
      }
    }
    entries.push_back(std::move(entry));
  }
  // Where some readings of a text give a share and others none, those
  // share what is left: 淆 xiao beside 淆 yao 5% is xiao 95%.
  std::map<std::string, std::pair<double, int>> given; // sum, unweighted
  for (const RimeEntry& e : entries) {
    auto& [sum, unweighted] = given[e.text];
    sum += e.weight;
    unweighted += e.weight == 0;
  }
  for (RimeEntry& e : entries) {
    const auto& [sum, unweighted] = given[e.text];
    if (e.weight == 0 && sum > 0 && sum < 100)
      e.weight = (100 - sum) / unweighted;
  }
  if (entries.size() < 50000)
    Fail(path, "only " + std::to_string(entries.size()) +
                   " entries; is this luna_pinyin.dict.yaml?");
  return entries;
}

// The simplified form of each text by OpenCC's t2s, one conversion of all
// the texts, a line each.
std::optional<std::vector<std::string>>
Simplified(const std::string& config, const std::vector<RimeEntry>& entries) {
  opencc_t converter = opencc_open(config.c_str());
  if (converter == reinterpret_cast<opencc_t>(-1)) {
    Fail(config, std::string("cannot open: ") + opencc_error());
    return std::nullopt;
  }
  std::string joined;
  for (const RimeEntry& entry : entries)
    joined += entry.text + '\n';
  char* converted =
      opencc_convert_utf8(converter, joined.data(), joined.size());
  opencc_close(converter);
  if (converted == nullptr) {
    Fail(config, std::string("conversion failed: ") + opencc_error());
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string_view line : Split(converted, '\n'))
    lines.emplace_back(line);
  opencc_convert_utf8_free(converted);
  lines.pop_back(); // after the last '\n'
  if (lines.size() != entries.size()) {
    Fail(config, "t2s gave " + std::to_string(lines.size()) + " lines for " +
                     std::to_string(entries.size()));
    return std::nullopt;
  }
  return lines;
}

// The readings that a GBK text (a character or a phrase) takes from rime:
// those of its own entries, or, where rime has none for it, of the
// traditional entries whose simplified form it is. The reading of greatest
// weight wins, the first in the file between equal weights. Where rime
// gives several readings and no weights (its order is then alphabetical),
// it decides nothing: Best gives nullptr unless the text has one reading or
// the fallback is one of them.
struct Candidates {
  std::vector<std::pair<std::vector<int>, double>> own, simplified;

  const std::vector<int>* Best(const std::vector<int>* fallback) const {
    const auto& list = own.empty() ? simplified : own;
    auto best = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->second > best->second)
        best = it;
    if (best->second > 0 || list.size() == 1)
      return &best->first;
    for (const auto& [syllables, weight] : list)
      if (fallback && syllables == *fallback)
        return fallback;
    return nullptr;
  }
};

void AddCandidate(std::vector<std::pair<std::vector<int>, double>>& list,
                  const std::vector<int>& syllables, double weight) {
  for (auto& [known, sum] : list)
    if (known == syllables) {
      sum += weight;
      return;
    }
  list.emplace_back(syllables, weight);
}

// ---------------------------------------------------------------------------
// Unihan.

struct UnihanReadings {
  std::unordered_map<char32_t, std::vector<int>> mandarin, all;
  std::string version;
};

std::optional<UnihanReadings> ReadUnihan(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  UnihanReadings unihan;
  std::string line;
  // By field: 0 kMandarin, 1 kXHC1983, 2 kTGHZ2013, 3 kHanyuPinyin.
  std::unordered_map<char32_t, std::array<std::vector<int>, 4>> fields;
  while (std::getline(in, line)) {
    if (line.starts_with("# Unicode version: "))
      unihan.version = line.substr(19);
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() != 3 || !columns[0].starts_with("U+"))
      continue;
    constexpr std::string_view kFields[] = {"kMandarin", "kXHC1983",
                                            "kTGHZ2013", "kHanyuPinyin"};
    const std::size_t field =
        std::find(std::begin(kFields), std::end(kFields), columns[1]) -
        std::begin(kFields);
    if (field == std::size(kFields))
      continue;
    const char32_t scalar =
        std::stoul(std::string(columns[0].substr(2)), nullptr, 16);
    for (std::string_view token : Split(columns[2], ' ')) {
      if (field != 0)
        token.remove_prefix(token.find(':') + 1);
      for (std::string_view reading : Split(token, ',')) {
        const int n = UnihanSyllable(reading);
        auto& list = fields[scalar][field];
        if (n != 0 && std::find(list.begin(), list.end(), n) == list.end())
          list.push_back(n);
      }
    }
  }
  // Every reading: kMandarin's, then those of the two modern dictionaries;
  // the Hanyu Da Zidian's (kHanyuPinyin, rich in old readings: 重 tong)
  // only for a character that neither dictionary covers.
  for (auto& [scalar, lists] : fields) {
    if (!lists[0].empty())
      unihan.mandarin[scalar] = lists[0];
    std::vector<int>& all = unihan.all[scalar];
    const bool modern = !lists[1].empty() || !lists[2].empty();
    for (std::size_t f : {0, 1, 2, 3})
      if (f != 3 || !modern)
        for (int n : lists[f])
          if (std::find(all.begin(), all.end(), n) == all.end())
            all.push_back(n);
  }
  if (unihan.version.empty() || unihan.mandarin.size() < 10000)
    Fail(path, "no Unicode version or too few kMandarin lines; is this "
               "Unihan_Readings.txt?");
  return unihan;
}

// ---------------------------------------------------------------------------
// Surnames.

struct Surname {
  std::vector<unsigned> codes;
  std::vector<int> syllables;
  std::string text;
};

std::optional<std::vector<Surname>> ReadSurnames(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  std::vector<Surname> surnames;
  std::set<std::string> seen;
  std::string line;
  int number = 0;
  const int errorsBefore = FailureCount();
  while (std::getline(in, line)) {
    ++number;
    const std::string where = path + ':' + std::to_string(number);
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() != 3 || columns[2].empty()) {
      Fail(where, "not 'surname<TAB>syllables<TAB>attestation'");
      continue;
    }
    Surname surname{{}, {}, std::string(columns[0])};
    const std::optional<std::vector<unsigned>> codes = HanziCodes(columns[0]);
    if (!codes || codes->empty() || codes->size() > 2) {
      Fail(where, "not one or two GBK hanzi: " + surname.text);
      continue;
    }
    surname.codes = *codes;
    for (std::string_view syllable : Split(columns[1], ' '))
      surname.syllables.push_back(SyllableNumber(syllable));
    if (surname.syllables.size() != codes->size() ||
        std::count(surname.syllables.begin(), surname.syllables.end(), 0)) {
      Fail(where, "syllables do not fit " + surname.text);
      continue;
    }
    if (!seen.insert(surname.text).second)
      Fail(where, surname.text + " given twice");
    surnames.push_back(std::move(surname));
  }
  if (FailureCount() != errorsBefore)
    return std::nullopt;
  return surnames;
}

// ---------------------------------------------------------------------------
// Output.

std::string NumberList(const std::vector<int>& syllables) {
  std::string list;
  for (int n : syllables) {
    if (!list.empty())
      list += ", ";
    list += std::to_string(n);
  }
  return "{" + list + "}";
}

struct Packages {
  std::string rime, opencc, unihan;
};

constexpr const char* kRegen =
    "//   cmake --build build --target regen-reading-tables\n";

std::string RimeBanner(const Packages& p, const std::string& what) {
  return "// Generated by tools/gen_reading_tables. Do not edit by hand; "
         "regenerate with\n" +
         std::string(kRegen) +
         "// Derived from Rime's luna_pinyin.dict.yaml of the Debian package " +
         p.rime +
         "\n// (/usr/share/rime-data/luna_pinyin.dict.yaml, licensed LGPL-3), "
         "so this table\n// is LGPL-3 too and is built only into "
         "libqorvane_phrases. Traditional forms\n// are mapped to simplified "
         "ones by OpenCC's t2s of " +
         p.opencc +
         ", GBK codes by code page\n// 936 (glibc iconv CP936); characters "
         "that rime lacks take the first\n// kMandarin reading of Unihan (" +
         p.unihan + ").\n" + what;
}

int Run(int argc, char** argv) {
  Packages packages;
  std::string t2s;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rime-package" && i + 1 < argc)
      packages.rime = argv[++i];
    else if (arg == "--opencc-package" && i + 1 < argc)
      packages.opencc = argv[++i];
    else if (arg == "--unihan-package" && i + 1 < argc)
      packages.unihan = argv[++i];
    else if (arg == "--t2s" && i + 1 < argc)
      t2s = argv[++i];
    else
      paths.emplace_back(arg);
  }
  if (paths.size() != 4 || packages.rime.empty() || packages.opencc.empty() ||
      packages.unihan.empty() || t2s.empty()) {
    std::cerr << "usage: gen_reading_tables --rime-package TEXT "
                 "--opencc-package TEXT --unihan-package TEXT --t2s T2S_JSON "
                 "luna_pinyin.dict.yaml Unihan_Readings.txt surnames.txt "
                 "OUTPUT_DIR\n";
    return 2;
  }
  int unknownSyllables = 0;
  const std::optional<std::vector<RimeEntry>> rime =
      ReadRime(paths[0], unknownSyllables);
  const std::optional<UnihanReadings> unihan = ReadUnihan(paths[1]);
  const std::optional<std::vector<Surname>> surnames = ReadSurnames(paths[2]);
  if (!rime || !unihan || !surnames)
    return 1;
  const std::optional<std::vector<std::string>> simplified =
      Simplified(t2s, *rime);
  if (!simplified)
    return 1;

  // Every GBK text that rime reads, by its own or its simplified form.
  std::map<std::string, Candidates> readings;
  std::map<std::string, std::vector<unsigned>> codesOf;
  std::map<std::string, std::string> utf8Of;
  std::map<std::string, std::set<std::string>> sourcesOf;
  int outsideGbk = 0, tooLong = 0;
  for (std::size_t i = 0; i < rime->size(); ++i) {
    const RimeEntry& entry = (*rime)[i];
    const std::string forms[] = {entry.text, (*simplified)[i]};
    for (int form = 0; form < 2; ++form) {
      if (form == 1 && forms[1] == forms[0])
        break;
      const std::optional<std::vector<unsigned>> codes =
          HanziCodes(forms[form]);
      if (!codes || codes->size() != entry.syllables.size()) {
        outsideGbk += form == 0;
        continue;
      }
      if (codes->size() > kMaxPhraseChars) {
        tooLong += form == 0;
        continue;
      }
      const std::string gbk = GbkOf(*codes);
      if (form == 1)
        sourcesOf[gbk].insert(entry.text);
      codesOf[gbk] = *codes;
      utf8Of[gbk] = forms[form];
      Candidates& c = readings[gbk];
      AddCandidate(form == 0 ? c.own : c.simplified, entry.syllables,
                   entry.weight);
    }
  }

  // The reading of each hanzi in context-free text: rime's, else Unihan's
  // first kMandarin, else the cell table's.
  std::vector<int> charReading(CellTable.size(), 0);
  std::string charText = RimeBanner(
      packages,
      "// A line per hanzi whose most frequent reading differs from the cell\n"
      "// table's: {code, syllable number}, // character syllable (cell "
      "table's)\n");
  int charChanges = 0;
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const std::size_t cell = CellIndex(lead, trail);
      const int table = CellTable[cell];
      if (table == 0)
        continue;
      const std::string gbk{char(lead), char(trail)};
      // Rime's weights where it gives them, else Unihan's first kMandarin,
      // else rime's only reading, else the cell table's. The simplified
      // form of one traditional character (儿 of 兒) takes that character's
      // weights: rime's own entry for it weighs the old character's
      // readings (儿 ren). The simplified form of several (干 of 乾 and 幹)
      // takes none, since rime's weights are shares within each character
      // and do not add up across them.
      int reading = table;
      const auto found = readings.find(gbk);
      const auto mandarin =
          unihan->mandarin.find(GbkPairCharacter(lead, trail));
      const auto sources = sourcesOf.find(gbk);
      using List = std::vector<std::pair<std::vector<int>, double>>;
      auto weighted = [](const List* list) {
        return list && std::any_of(list->begin(), list->end(),
                                   [](const auto& c) { return c.second > 0; });
      };
      const List* own = found == readings.end() ? nullptr : &found->second.own;
      const List* weights = found == readings.end()      ? nullptr
                            : sources == sourcesOf.end() ? own
                            : sources->second.size() == 1
                                ? &found->second.simplified
                                : nullptr;
      if (weighted(weights))
        reading = std::max_element(weights->begin(), weights->end(),
                                   [](const auto& a, const auto& b) {
                                     return a.second < b.second;
                                   })
                      ->first[0];
      else if (mandarin != unihan->mandarin.end())
        reading = mandarin->second[0];
      else if (own && own->size() == 1)
        reading = (*own)[0].first[0];
      charReading[cell] = reading;
      if (reading == table)
        continue;
      ++charChanges;
      char head[32];
      std::snprintf(head, sizeof head, "{0x%04X, %d}, // ", lead << 8 | trail,
                    reading);
      charText += head + Utf8FromCodePoint(GbkPairCharacter(lead, trail)) +
                  " " + std::string(SyllableText(reading)) + " (" +
                  std::string(SyllableText(table)) + ")\n";
    }

  // Phrases, shortest first: a phrase is kept when the characters' readings
  // and the shorter phrases kept before it, matched longest first as the
  // coder does, read it otherwise.
  std::vector<std::string> phrases;
  for (const auto& [gbk, c] : readings)
    if (gbk.size() >= 4)
      phrases.push_back(gbk);
  std::stable_sort(phrases.begin(), phrases.end(),
                   [](const std::string& a, const std::string& b) {
                     return a.size() < b.size();
                   });
  std::map<std::string, std::vector<int>> kept;
  int undecided = 0;
  auto codeWithKept = [&](const std::string& gbk) {
    std::vector<int> syllables;
    for (std::size_t pos = 0; pos < gbk.size();) {
      std::size_t length = std::min(gbk.size() - pos, 2 * kMaxPhraseChars);
      for (; length >= 4; length -= 2)
        if (const auto found = kept.find(gbk.substr(pos, length));
            found != kept.end()) {
          syllables.insert(syllables.end(), found->second.begin(),
                           found->second.end());
          break;
        }
      if (length < 4) {
        length = 2;
        syllables.push_back(
            charReading[CellIndex(static_cast<unsigned char>(gbk[pos]),
                                  static_cast<unsigned char>(gbk[pos + 1]))]);
      }
      pos += length;
    }
    return syllables;
  };
  for (const std::string& gbk : phrases) {
    const std::vector<int> plain = codeWithKept(gbk);
    const std::vector<int>* best = readings[gbk].Best(&plain);
    if (best == nullptr)
      ++undecided;
    else if (*best != plain)
      kept[gbk] = *best;
  }
  // A phrase that its characters already read keeps its place where a
  // kept phrase could start inside it and read its characters otherwise:
  // matched first, 隐藏 keeps 藏文 from taking the 藏 of 隐藏文件.
  auto startsInside = [&](const std::string& gbk,
                          const std::vector<int>& syllables) {
    for (std::size_t i = 2; i < gbk.size(); i += 2) {
      const std::string rest = gbk.substr(i);
      for (auto it = kept.lower_bound(rest.substr(0, 2));
           it != kept.end() && it->first.compare(0, 2, rest, 0, 2) == 0; ++it) {
        const std::size_t common = std::min(rest.size(), it->first.size());
        if (it->first.compare(0, common, rest, 0, common) == 0 &&
            !std::equal(it->second.begin(), it->second.begin() + common / 2,
                        syllables.begin() + i / 2))
          return true;
      }
    }
    return false;
  };
  std::vector<std::string> guards;
  for (const std::string& gbk : phrases)
    if (!kept.count(gbk) && readings[gbk].Best(nullptr) &&
        startsInside(gbk, *readings[gbk].Best(nullptr)))
      guards.push_back(gbk);
  for (const std::string& gbk : guards)
    kept[gbk] = *readings[gbk].Best(nullptr);
  std::string phraseText = RimeBanner(
      packages,
      "// A line per phrase whose reading the characters' readings and the\n"
      "// shorter phrases do not give, or inside which another such phrase\n"
      "// could start, in GBK byte order:\n"
      "// {GBK bytes, {syllable numbers}}, // phrase syllables\n");
  for (const auto& [gbk, syllables] : kept)
    phraseText += "{" + Escaped(gbk) + ", " + NumberList(syllables) + "}, // " +
                  utf8Of[gbk] + " " + SyllablesText(syllables) + "\n";

  // Every reading of each polyphone, from Unihan alone.
  std::string allText =
      "// Generated by tools/gen_reading_tables. Do not edit by hand; "
      "regenerate with\n" +
      std::string(kRegen) + "// from Unihan_Readings.txt (Unicode " +
      unihan->version + ") of the Debian package\n// " + packages.unihan +
      " (Unicode licence): the kMandarin readings, then the kXHC1983 and\n"
      "// kTGHZ2013 ones (kHanyuPinyin's where neither has the character), "
      "of each\n// GBK hanzi that has more than one, at most " +
      std::to_string(kMaxCharReadings) +
      ".\n// {code, {syllable numbers}}, // character syllables\n";
  int truncated = 0;
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      if (CellTable[CellIndex(lead, trail)] == 0)
        continue;
      const auto found = unihan->all.find(GbkPairCharacter(lead, trail));
      if (found == unihan->all.end() || found->second.size() < 2)
        continue;
      std::vector<int> list = found->second;
      if (list.size() > kMaxCharReadings) {
        list.resize(kMaxCharReadings);
        ++truncated;
      }
      char head[16];
      std::snprintf(head, sizeof head, "{0x%04X, ", lead << 8 | trail);
      allText += head + NumberList(list) + "}, // " +
                 Utf8FromCodePoint(GbkPairCharacter(lead, trail)) + " " +
                 SyllablesText(list) + "\n";
    }

  std::vector<std::pair<std::string, const Surname*>> sortedSurnames;
  for (const Surname& s : *surnames)
    sortedSurnames.emplace_back(GbkOf(s.codes), &s);
  std::sort(sortedSurnames.begin(), sortedSurnames.end());
  std::string surnameText =
      "// Generated by tools/gen_reading_tables. Do not edit by hand; "
      "regenerate with\n" +
      std::string(kRegen) +
      "// from tools/surnames.txt, in GBK byte order:\n"
      "// {GBK bytes, {syllable numbers}}, // surname syllables\n";
  for (const auto& [gbk, s] : sortedSurnames)
    surnameText += "{" + Escaped(gbk) + ", " + NumberList(s->syllables) +
                   "}, // " + s->text + " " + SyllablesText(s->syllables) +
                   "\n";

  std::cerr << "gen_reading_tables: " << rime->size() << " rime entries ("
            << unknownSyllables << " with a syllable outside the table, "
            << outsideGbk << " outside GBK hanzi, " << tooLong
            << " longer than " << kMaxPhraseChars << " characters); "
            << phrases.size() << " GBK phrases, " << kept.size() << " kept ("
            << guards.size() << " of them as guards), " << undecided
            << " with readings but no weights; " << charChanges
            << " characters read otherwise than "
            << "the cell table; " << truncated << " polyphones cut to "
            << kMaxCharReadings << " readings; " << surnames->size()
            << " surnames\n";
  if (FailureCount())
    return 1;
  const std::string& dir = paths[3];
  return WriteIfChanged(dir + "/PhraseTable.inc", phraseText) &&
                 WriteIfChanged(dir + "/PhraseCharTable.inc", charText) &&
                 WriteIfChanged(dir + "/AllReadingsTable.inc", allText) &&
                 WriteIfChanged(dir + "/SurnameTable.inc", surnameText)
             ? 0
             : 1;
}

} // namespace
} // namespace qorvane

int main(int argc, char** argv) { return qorvane::Run(argc, argv); }
