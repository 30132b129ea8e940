// Writes pinyin/CellTable.inc, the reading of every GBK two-byte code, from
// Unicode's Unihan readings, the code page 936 mapping of glibc's iconv and
// the hand choices of tools/cell_table/cell_overrides.txt.
//
//   gen_cell_table [--verbose] --source-package TEXT UNIHAN OVERRIDES OUTPUT
//
// UNIHAN is the uncompressed Unihan_Readings.txt, TEXT names the package it
// came from (it goes into the banner). The output is written only when its
// content changes, and not at all when a check fails.

#include "codepage/Cp936Characters.h"
#include "pinyin/SyllableTable.h"
#include "tools/cell_table/CellOverrides.h"
#include "tools/cell_table/CellTableWriter.h"
#include "tools/cell_table/GbkZones.h"
#include "tools/cell_table/Level1Fit.h"
#include "tools/common/Diagnostics.h"
#include "tools/common/TableFile.h"
#include "tools/common/UnihanReadings.h"

#include <array>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {
namespace {

// The character of every two-byte code by glibc's CP936, the mapping the
// program itself uses; 0 where the code page leaves the code unassigned.
std::optional<std::vector<char32_t>> MapCodePage() {
  std::vector<char32_t> chars(kCellCount, 0);
  try {
    ForEachCode([&](unsigned code) {
      chars[CellOf(code)] = GbkPairCharacter(code >> 8, code & 0xFF);
    });
  } catch (const std::exception& e) {
    Fail("iconv", e.what());
    return std::nullopt;
  }
  return chars;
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

  std::vector<int> cells(kCellCount, 0);
  auto readingsOf = [&](unsigned code) -> const Readings* {
    const auto found = unihan->readings.find((*chars)[CellOf(code)]);
    return found == unihan->readings.end() ? nullptr : &found->second;
  };
  // Outside level 1 a cell is the first kMandarin value: the reading
  // customary in mainland China (a second value, if any, is Taiwan's).
  ForEachCode([&](unsigned code) {
    const Zone zone = ZoneOf(code);
    if ((zone == kGbk3 || zone == kLevel2 || zone == kGbk4) &&
        !IsUnreadGbk4(code) && (*chars)[CellOf(code)] != 0)
      cells[CellOf(code)] = FirstMandarin(readingsOf(code));
  });
  Level1Stats level1;
  AssignLevel1(cells, *overrides, *chars, *unihan, level1);

  std::vector<std::string> overridden;
  for (const auto& [code, o] : *overrides) {
    const int first = FirstMandarin(readingsOf(code));
    if (first != o.syllable)
      overridden.push_back(
          Hex(code) + " " + Utf8FromCodePoint((*chars)[CellOf(code)]) + " " +
          (o.syllable ? std::string(SyllableText(o.syllable)) : "-") + " (" +
          Describe(readingsOf(code)) + ")");
    cells[CellOf(code)] = o.syllable;
  }
  if (FailureCount() == 0)
    CheckLevel1Order(cells, *overrides);

  std::array<int, kZoneCount> codes{}, withChar{}, withReading{};
  std::array<int, kSyllableCount + 1> bySyllable{};
  std::string text = Banner(*unihan, sourcePackage);
  ForEachCode([&](unsigned code) {
    const Zone zone = ZoneOf(code);
    const int n = cells[CellOf(code)];
    ++codes[zone];
    withChar[zone] += (*chars)[CellOf(code)] != 0;
    if (n == 0)
      return;
    ++withReading[zone];
    ++bySyllable[n];
    char head[32];
    std::snprintf(head, sizeof head, "{0x%04X, %d}, // ", code, n);
    text += head + Utf8FromCodePoint((*chars)[CellOf(code)]) + " " +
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

  if (verbose || FailureCount()) {
    std::cerr << "gen_cell_table: codes, with a character, with a reading\n";
    int total = 0;
    for (int z = 0; z < kZoneCount; ++z) {
      std::fprintf(stderr, "  %-38s %5d %5d %5d\n", kZoneNames[z], codes[z],
                   withChar[z], withReading[z]);
      total += withReading[z];
    }
    std::fprintf(stderr, "  %-38s %5zu %5s %5d\n", "all cells", kCellCount, "",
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
  if (FailureCount()) {
    std::cerr << "gen_cell_table: " << FailureCount() << " check(s) failed; "
              << paths[2] << " left as it was\n";
    return 1;
  }
  return WriteIfChanged(paths[2], text) ? 0 : 1;
}

} // namespace
} // namespace qorvane

int main(int argc, char** argv) { return qorvane::Run(argc, argv); }
