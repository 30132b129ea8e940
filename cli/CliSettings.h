#pragma once

#include "cli/Encoding.h"
#include "cli/TextCode.h"

#include <qorvane/Readings.h>

#include <qorvane/Match.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qorvane {

/// What the command line asks for, as the option table fills it in.
struct CliSettings {
  std::optional<std::int32_t> options;
  std::optional<std::int32_t> maxLen;
  Encoding encoding = Encoding::kAuto;
  bool bigEndian = false; // of UTF-16 without a byte-order mark
  bool help = false;
  bool version = false;
  std::optional<char> csvDelimiter;
  bool header = false;
  std::optional<std::string> headerName;
  std::optional<std::string> column;
  ReadingMode readings = ReadingMode::kLegacy;
  std::optional<std::string> dictionary;
  std::optional<std::string> input, output;
  std::optional<DictionaryEncoding> dictionaryEncoding;
  std::vector<std::string> texts;
  bool readingsGiven = false;
  std::optional<std::string> match; // the query as given
  std::optional<MatchQuery> query;  // and parsed
  bool matchStart = false;
  bool invertMatch = false;
  bool count = false;
  bool onlyMatching = false;
};

} // namespace qorvane
