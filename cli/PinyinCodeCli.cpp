#include "PinyinCodeCli.h"

#include "CsvStream.h"
#include "DictionaryFile.h"
#include "LineStream.h"
#include "TextCode.h"

#include <qorvane/CodePage936.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace qorvane {
namespace {

constexpr std::string_view kUsage =
    "Usage: pinyincode [--options N [--max-len M]] [--encoding utf-8|gbk] "
    "[TEXT...]\n"
    "       pinyincode --csv|--tsv [--column N|NAME] [--header "
    "[--header-name NAME]]\n"
    "                  [--options N [--max-len M]] [--encoding utf-8|gbk]\n"
    "       either with [--readings legacy|phrases|names|all] "
    "[--dictionary FILE]\n";

constexpr std::string_view kHelp = R"(
Gives the pinyin code of Chinese text.

Without --options, each text becomes its initials code, the one the window's
"转换" command gives: 中国abc 123 gives ZGabc 123. A GB 2312 level-1 hanzi gives
its run's letter (长 gives C); any other hanzi the upper-case initial of its
reading, or nothing without one; one-byte characters stay as typed.

With --options N, each text becomes its pinyin code under these option bits,
combined by adding them:
  1  whole syllables instead of initials (中国 gives ZHONGGUO)
  2  "?" for a character without a reading
  4  keep spaces, punctuation and other one-byte characters
N is any 32-bit integer; a negative N gives empty results.

With --readings M, hanzi are read in context instead (with or without
--options); every other character is coded as above:
  legacy   the code above, each character on its own (the default)
  phrases  words matched longest first, else each hanzi's most frequent
           reading; the letter comes from the reading: 重庆银行 gives CQYH
  names    each text a personal name, its surname read as a surname, the
           rest as phrases: 单雄信 gives SXX
  all      for search keys, the codes of every reading of the polyphones,
           the legacy code first, then the phrases code; at most 16, comma-
           joined: 重庆 gives ZQ,CQ

Options:
  --options N       code with these option bits
  --max-len M       cut each result to M bytes (with --options only; default:
                    no limit; 0 or less gives empty results)
  --encoding E      utf-8 (the default) or gbk, for input and output alike
  --csv             read standard input as CSV and add a field to each row
  --tsv             the same for tab-separated text
  --column N|NAME   the field to code, counted from 1 (default: 1), or with
                    --header the header field of that name
  --header          the first row names the fields: it gets the added
                    field's name instead of a code
  --header-name S   the added field's name in the header (default: 拼音码)
  --readings M      legacy (default), phrases, names or all, as above
  --dictionary F    the user's own phrases, before the built-in ones: a line
                    per phrase, the phrase, a tab, its syllables separated by
                    spaces (zhong qing, zhong4 qing4 or zhòng qìng; ü as ü, v
                    or u:); "#" starts a comment. A bad line is named and
                    nothing is coded (status 2); a phrase given twice takes
                    its last line, and both lines are named on standard error
  --dictionary-encoding E
                    the dictionary's own encoding, whatever --encoding says:
                    auto (the default: a byte-order mark, else UTF-8 when the
                    file is valid UTF-8, else GBK), utf-8 or gbk
  -h, --help        show this help
  --                end of options

With TEXT arguments, each is coded and printed on a line of its own. Without,
standard input is read and each line gives one output line, with the same
line end (LF, CR LF, or none on a last line).

In utf-8, a character that code page 936 lacks becomes "?", and a result byte
that is no GBK character is written as U+FFFD. A line that is not valid UTF-8
is reported on standard error with its number and left out; the other lines
are coded and the exit status is 1. In gbk, every byte but LF is text and
passes as it is. In utf-8, a byte-order mark at the start of the input is
carried to the output and not coded. A line too long for the memory left is
named and left out as well. When the input is a terminal, each line is
written as soon as it is typed.

With --csv or --tsv, standard input is read as RFC 4180 CSV (quoted fields,
doubled quotes, line breaks inside quotes, CR LF or LF rows) or as
tab-separated text with the same quoting, and each row is written back as it
was with one more field at its end: the code of field N. The added field is
quoted when it must be. A row without field N, or with a quote still open at
the end of the input, is written unchanged and named by its row number, and
the exit status is 1. A blank line is a row of one empty field. Names given
with --column and --header-name are in the encoding of the data, as TEXT is.

Exit status: 0 on success, 1 when a line or row was refused or the input or
output failed, 2 for a bad command line or a header without the field that
--column names.
)";

struct Settings {
  std::optional<std::int32_t> options;
  std::optional<std::int32_t> maxLen;
  bool gbk = false;
  bool help = false;
  std::optional<char> csvDelimiter;
  bool header = false;
  std::optional<std::string> headerName;
  std::optional<std::string> column;
  ReadingMode readings = ReadingMode::kLegacy;
  std::optional<std::string> dictionary;
  std::optional<DictionaryEncoding> dictionaryEncoding;
  std::vector<std::string> texts;
};

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::int32_t value;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    return std::nullopt;
  return value;
}

// Parses args into settings; returns an error message, or empty on success.
std::string ParseArgs(const std::vector<std::string>& args,
                      Settings& settings) {
  bool onlyTexts = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyTexts || arg.size() < 2 || arg[0] != '-') {
      settings.texts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyTexts = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      settings.help = true;
      continue;
    }
    if (arg == "--csv" || arg == "--tsv") {
      const char delimiter = arg == "--csv" ? ',' : '\t';
      if (settings.csvDelimiter && *settings.csvDelimiter != delimiter)
        return "--csv and --tsv exclude each other";
      settings.csvDelimiter = delimiter;
      continue;
    }
    if (arg == "--header") {
      settings.header = true;
      continue;
    }
    std::string name = arg, value;
    const std::size_t equals = arg.find('=');
    const bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (name != "--options" && name != "--max-len" && name != "--encoding" &&
        name != "--column" && name != "--header-name" && name != "--readings" &&
        name != "--dictionary" && name != "--dictionary-encoding")
      return "unknown option '" + name + "'";
    if (!inlineValue) {
      if (i + 1 == args.size())
        return "option '" + name + "' needs a value";
      value = args[++i];
    }
    if (name == "--encoding") {
      if (value != "utf-8" && value != "gbk")
        return "--encoding must be utf-8 or gbk, not '" + value + "'";
      settings.gbk = value == "gbk";
      continue;
    }
    if (name == "--readings") {
      const std::optional<ReadingMode> mode = ReadingModeFromName(value);
      if (!mode)
        return "--readings must be legacy, phrases, names or all, not '" +
               value + "'";
      settings.readings = *mode;
      continue;
    }
    if (name == "--dictionary") {
      settings.dictionary = value;
      continue;
    }
    if (name == "--dictionary-encoding") {
      settings.dictionaryEncoding = DictionaryEncodingFromName(value);
      if (!settings.dictionaryEncoding)
        return "--dictionary-encoding must be auto, utf-8 or gbk, not '" +
               value + "'";
      continue;
    }
    if (name == "--column" || name == "--header-name") {
      (name == "--column" ? settings.column : settings.headerName) = value;
      continue;
    }
    const std::optional<std::int32_t> number = ParseInt32(value);
    if (!number)
      return name + " needs a 32-bit integer, not '" + value + "'";
    (name == "--options" ? settings.options : settings.maxLen) = number;
  }
  if (settings.maxLen && !settings.options)
    return "--max-len needs --options: the initials code has no limit";
  if (!settings.csvDelimiter) {
    if (settings.column || settings.header || settings.headerName)
      return "--column, --header and --header-name need --csv or --tsv";
  } else if (!settings.texts.empty()) {
    return "--csv and --tsv read standard input, not TEXT arguments";
  }
  if (settings.headerName && !settings.header)
    return "--header-name needs --header";
  if (settings.dictionary && settings.readings == ReadingMode::kLegacy)
    return "--dictionary needs --readings phrases, names or all";
  if (settings.dictionaryEncoding && !settings.dictionary)
    return "--dictionary-encoding needs --dictionary";
  return {};
}

// The CSV settings from the command line; an error message, or empty.
std::string GetCsvSettings(const Settings& settings, CsvSettings& csv) {
  csv.delimiter = *settings.csvDelimiter;
  csv.header = settings.header;
  if (settings.headerName)
    csv.headerName = *settings.headerName;
  if (!settings.column)
    return {};
  const std::optional<std::int32_t> number = ParseInt32(*settings.column);
  if (number && *number >= 1) {
    csv.column = static_cast<std::size_t>(*number);
  } else if (number || !settings.header) {
    return "--column needs a field number from 1, or with --header a "
           "field name, not '" +
           *settings.column + "'";
  } else {
    csv.columnName = *settings.column;
  }
  return {};
}

CodeSettings GetCodeSettings(const Settings& settings) {
  CodeSettings code;
  code.options = settings.options;
  code.maxLen =
      settings.maxLen.value_or(std::numeric_limits<std::int32_t>::max());
  code.gbk = settings.gbk;
  code.readings = settings.readings;
  return code;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err, bool inputIsTerminal) {
  Settings settings;
  CsvSettings csv;
  std::string error = ParseArgs(args, settings);
  if (error.empty() && settings.csvDelimiter)
    error = GetCsvSettings(settings, csv);
  if (!error.empty()) {
    err << "pinyincode: " << error << " (see pinyincode --help)\n";
    return 2;
  }
  if (settings.help) {
    out << kUsage << kHelp;
    return out.flush() ? 0 : 1;
  }

  CodeSettings code = GetCodeSettings(settings);
  std::optional<UserDictionary> dictionary;
  if (settings.dictionary) {
    dictionary = LoadDictionaryFile(
        *settings.dictionary,
        settings.dictionaryEncoding.value_or(DictionaryEncoding::kAuto), err);
    if (!dictionary)
      return 2; // before anything is coded
    code.dictionary = &*dictionary;
  }
  StreamSettings stream;
  stream.interactive = inputIsTerminal;
  if (settings.csvDelimiter)
    return CodeCsvStream(code, csv, stream, in, out, err);
  if (settings.texts.empty())
    return CodeLineStream(code, stream, in, out, err);

  int status = 0;
  std::string result, gbk, gbkCode;
  for (std::size_t i = 0; i < settings.texts.size(); ++i) {
    const std::string& text = settings.texts[i];
    result.clear();
    if (!AppendTextCode(code, text, result, gbk, gbkCode)) {
      err << "pinyincode: argument " << i + 1 << ": invalid UTF-8 at byte "
          << FindInvalidUtf8(text) + 1 << ", left out\n";
      status = 1;
      continue;
    }
    result += '\n';
    if (!out.write(result.data(), static_cast<std::streamsize>(result.size())))
      break;
  }
  if (!out.flush()) {
    err << "pinyincode: cannot write the output\n";
    return 1;
  }
  return status;
}

} // namespace qorvane
