/*
 * Reads a rime dictionary's body into entries and maps all their texts through OpenCC's t2s in one
 * batch. ReadRime reports malformed lines and bad weights through Fail and counts entries with an
 * unknown syllable without keeping them. With shares, it spreads what explicit percentages leave
 * of 100 over a text's unweighted readings. Simplified joins the texts with newlines, converts
 * once and splits the result back, one line an entry.
 */
#include "tools/reading_tables/RimeDictionary.h"

#include "tools/common/Diagnostics.h"
#include "tools/reading_tables/SyllableNumbers.h"

#include <opencc/opencc.h>

#include <fstream>
#include <map>
#include <string_view>

namespace qorvane {
namespace {

// A rime syllable in the table's spelling: rime writes lüe and nüe as lve
// and nve.
int RimeSyllable(std::string_view text) {
  // Only these two spellings are rewritten; any other text reaches ReadingSyllableNumber as it
  // stands, and 0 means unknown.
  if (text == "lve")
    return ReadingSyllableNumber("lue");
  if (text == "nve")
    return ReadingSyllableNumber("nue");
  return ReadingSyllableNumber(text);
}

} // namespace

std::optional<std::vector<RimeEntry>>
ReadRime(const std::string& path, int& unknownSyllables, bool shares) {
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
      // The YAML header ends at the '...' line; neither it nor anything before it is read as an
      // entry.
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
      // A trailing '%' is stripped, so "5%" and "5" both read as 5.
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
    // With a sum of 5 and one unweighted reading, that reading gets 95; with two, each gets 47.5.
    // A text whose weights already reach 100, or that gives none, is left as it is.
    if (shares && e.weight == 0 && sum > 0 && sum < 100)
      e.weight = (100 - sum) / unweighted;
  }
  if (entries.size() < 50000)
    Fail(path, "only " + std::to_string(entries.size()) +
                   " entries; is this a rime dictionary?");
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
  // Every text ends with '\n', so the split leaves one empty piece after the last.
  lines.pop_back(); // after the last '\n'
  // A converted text that gains or loses a '\n' shifts every later line, so a count that differs
  // from the entries' fails the whole conversion.
  if (lines.size() != entries.size()) {
    Fail(config, "t2s gave " + std::to_string(lines.size()) + " lines for " +
                     std::to_string(entries.size()));
    return std::nullopt;
  }
  return lines;
}

} // namespace qorvane
