/*
 * Reads the hand choices file line by line into overrides keyed by code, each line checked for its
 * form, for a code that holds a hanzi, for the character code page 936 puts there and for a
 * reading a cell can take. Every bad line is reported and reading goes on, so one run shows all of
 * them; the result is nullopt if any line failed. The section header last seen decides whether a
 * line marks a level-1 character as out of order or only fixes its cell.
 */
#include "tools/cell_table/CellOverrides.h"

#include "codepage/Cp936Characters.h"
#include "tools/cell_table/GbkZones.h"
#include "tools/common/Diagnostics.h"
#include "tools/common/UnihanReadings.h"

#include <fstream>
#include <sstream>

namespace qorvane {

std::optional<std::map<unsigned, Override>>
ReadOverrides(const std::string& path, const std::vector<char32_t>& chars) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot open");
    return std::nullopt;
  }
  // Failures are counted process-wide, so only those raised from here on count against this file.
  const int errorsBefore = FailureCount();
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
    // Text from " #" on is a trailing comment and is dropped before splitting into fields.
    std::istringstream fields(line.substr(0, line.find(" #")));
    std::string hex, character, syllable, rest;
    fields >> hex >> character >> syllable;
    // Exactly three fields are required, and the code must be four uppercase hex digits: "b0a1" is
    // rejected.
    if (syllable.empty() || (fields >> rest) || hex.size() != 4 ||
        hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
      Fail(where, "not a line 'CODE CHARACTER SYLLABLE'");
      continue;
    }
    const unsigned code = std::stoul(hex, nullptr, 16);
    const Zone zone = ZoneOf(code);
    // The code must lie in the rectangle and in a hanzi zone (GBK/3, level 1, level 2 or GBK/4),
    // outside the GBK/4 codes left unread; trail 0x7F falls in its own zone and fails here.
    if (code < 0x8100 || code >= 0xFF00 || (code & 0xFF) < 0x40 ||
        (code & 0xFF) == 0xFF ||
        (zone != kGbk3 && zone != kLevel1 && zone != kLevel2 &&
         zone != kGbk4) ||
        IsUnreadGbk4(code)) {
      Fail(where, Hex(code) + " is no hanzi code");
      continue;
    }
    const char32_t c = chars[CellOf(code)];
    if (c == 0 || Utf8FromCodePoint(c) != character) {
      Fail(where, "code page 936 has " +
                      (c == 0 ? std::string("nothing") : Utf8FromCodePoint(c)) +
                      " at " + Hex(code) + ", not " + character);
      continue;
    }
    // The syllable starts as 0, so a "-" in the [fixed] section pins the cell to no reading.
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
    // A second line for the same code keeps the first line's number for later messages.
    auto [it, inserted] = overrides.emplace(code, o);
    if (!inserted) {
      // A character may be both out of order and a cell worth pinning.
      if (it->second.syllable != o.syllable) {
        Fail(where, Hex(code) + " contradicts line " +
                        std::to_string(it->second.line));
        continue;
      }
      // Out-of-order status merges, so a code listed in both sections ends up out of order with
      // the one agreed syllable.
      it->second.outOfOrder = it->second.outOfOrder || o.outOfOrder;
    }
  }
  if (FailureCount() != errorsBefore)
    return std::nullopt;
  return overrides;
}

} // namespace qorvane
