#include "cli/PinyinCodeCli.h"

#include "cli/CsvStream.h"
#include "cli/DictionaryFile.h"
#include "cli/Encoding.h"
#include "cli/LineStream.h"
#include "cli/MatchStream.h"
#include "cli/OutputFile.h"
#include "cli/Platform.h"
#include "cli/TextCode.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Match.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

#ifndef QORVANE_VERSION
#define QORVANE_VERSION "unknown"
#endif

namespace qorvane {
namespace {

constexpr std::string_view kUsage =
    "Usage: pinyincode [OPTIONS] [TEXT...]\n"
    "       pinyincode [OPTIONS] [-i FILE] [-o FILE]\n"
    "       pinyincode --csv|--tsv [--column N|NAME] [--header "
    "[--header-name NAME]] [OPTIONS]\n"
    "       pinyincode --match QUERY [--csv|--tsv [--column N|NAME] "
    "[--header]] [SEARCH OPTIONS]\n";

constexpr std::string_view kHelp = R"(
Gives the pinyin code of Chinese text, or searches it by pinyin.

Without --options, each text becomes its initials code, the one the window's
"转换" command gives: 中国abc 123 gives ZGabc 123. A GB 2312 level-1 hanzi gives
its run's letter (长 gives C); any other hanzi the upper-case initial of its
reading, or nothing without one; one-byte characters stay as typed.

With --options N (0 to 7), each text becomes its pinyin code under these
option bits, combined by adding them:
  1  whole syllables instead of initials (中国 gives ZHONGGUO)
  2  "?" for a character without a reading
  4  keep spaces, punctuation and other one-byte characters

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

With --match QUERY, the input is searched instead of coded, as grep
searches it: the lines that QUERY spells in pinyin are printed as they were
read, in order. QUERY is ASCII. Each hanzi of a run of the line takes from
it an initial or a whole syllable, by any of its readings, the last one
also the start of one: 重庆火锅 answers to cqhg, zqhg, chongqinghg and
chongq; letters and digits take themselves, in either case; spaces,
punctuation and symbols are passed over. Spaces and apostrophes in QUERY
are left out (xi'an is xian, and finds 西安 and 先).

Options:
  --options N       code with these option bits, 0 to 7
  --max-len M       cut each result to M bytes, 1 or more (with --options
                    only; default: no limit)
  --encoding E      of the input and the output: auto (the default), utf-8,
                    gbk (also cp936, gb2312), gb18030 or utf-16
  -i, --input F     read the file F instead of standard input
  -o, --output F    write the file F instead of standard output
  --csv             read the input as CSV and add a field to each row
  --tsv             the same for tab-separated text
  --column N|NAME   the field to code or search, counted from 1 (default:
                    1), or with --header the header field of that name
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
  --match Q         print the lines that the pinyin query Q matches
  --match-start     the match starts at the line's first letter, digit or
                    hanzi (bj finds 北京烤鸭, not 老北京)
  --invert-match    print the lines that do not match
  --count           print only how many lines or rows would be printed
  --only-matching   print only the matched part of each line, the first
                    match, with the line's end
  --version         show the version
  -h, --help        show this help
  --                end of options

TEXT arguments are texts, not files: each is coded and printed on a line of
its own (pinyincode 中国 prints ZG). To code a file, give it with -i or on
standard input. Without TEXT, each line of the input gives exactly one
output line, in order, with the same line end (LF, CR LF, or none on a last
line).

Encodings: with auto, a UTF-8 or UTF-16 byte-order mark decides; otherwise
the input is UTF-8 if its start (up to its first non-ASCII bytes and 4 KiB
more) is valid UTF-8, else GBK, with GB18030's four-byte sequences read as
one character each. The choice holds for the whole input, and the output is
written in the same encoding, with the byte-order mark if the input had one.
TEXT arguments and the names given with --column and --header-name are
taken as UTF-8, the terminal's encoding, and turned into the data's. In
UTF-8 and UTF-16, a character that code page 936 lacks is coded as "?", as
is a four-byte sequence of GB18030. In gbk, every byte but LF is text and
passes as it is.

A line that cannot be coded (not valid UTF-8, too long for the memory)
gives an empty line and is named on standard error with its number; after
the first 10, a count follows at the end, with a hint where the input looks
like another encoding. The other lines are coded and the exit status is 1.

With --csv or --tsv, rows are read as Python's csv module and Excel read
them: quoted fields, doubled quotes, line breaks inside quotes, CR LF or LF
rows; text after a field's closing quote still belongs to the field
("特价"苹果 is 特价苹果), and a quote inside an unquoted field is text. Each
row is written back as it was with one more field at its end: the code of
field N, quoted when it must be. A row without field N, or whose field
cannot be coded, gets an empty field and is named; a row whose quote is
still open at the end of the input is written unchanged and named. A blank
line is a row of one empty field. A header name is matched as it is, or
else without spaces around it.

With --match and --csv or --tsv, the field that --column names is searched
and each row selected is written as it was read, after the header row with
--header. A line or field that is not valid UTF-8 is named on standard
error and taken as not matching, so that --invert-match prints it, and so
is a row without the field. --count prints its number in ASCII, whatever
the encoding; a byte-order mark goes before the first line printed.

With -o, the output goes to a temporary file beside F, which replaces F
only when every line or row was written; a run that stops early (a read or
write error) leaves F as it was.

Exit status: 0 on success, 1 when a line or row was refused or the input
or output failed, 2 for a bad command line or a header without the field
that --column names. With --match, grep's: 0 when a line or row was
printed (or counted), 1 when none was, 2 on an error: a bad query or
command line, a header without the field, a line too long for the memory,
or the input or output failing.
)";

struct Settings {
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

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::int32_t value;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    return std::nullopt;
  return value;
}

// The option that takes a value, by its short or long name; empty if none.
std::string ValueOption(const std::string& name) {
  if (name == "-i")
    return "--input";
  if (name == "-o")
    return "--output";
  for (const char* option :
       {"--options", "--max-len", "--encoding", "--column", "--header-name",
        "--readings", "--dictionary", "--dictionary-encoding", "--input",
        "--output", "--match"})
    if (name == option)
      return name;
  return {};
}

// Why the search's options do not go together, or empty: --match searches
// the input and codes nothing, and --only-matching prints part of a line.
std::string CheckSearch(const Settings& settings) {
  if (!settings.match)
    return settings.matchStart || settings.invertMatch || settings.count ||
                   settings.onlyMatching
               ? "--match-start, --invert-match, --count and "
                 "--only-matching need --match"
               : "";
  if (!settings.texts.empty())
    return "--match searches the input (standard input or -i FILE), not "
           "TEXT arguments";
  const std::pair<bool, const char*> coding[] = {
      {settings.options.has_value(), "--options"},
      {settings.maxLen.has_value(), "--max-len"},
      {settings.readingsGiven, "--readings"},
      {settings.dictionary.has_value(), "--dictionary"},
      {settings.dictionaryEncoding.has_value(), "--dictionary-encoding"},
      {settings.headerName.has_value(), "--header-name"},
  };
  for (const auto& [given, option] : coding)
    if (given)
      return std::string("--match searches and codes nothing: ") + option +
             " does not apply";
  if (settings.onlyMatching && settings.invertMatch)
    return "--only-matching and --invert-match exclude each other: a line "
           "that does not match has no matched part";
  if (settings.onlyMatching && settings.count)
    return "--only-matching and --count exclude each other";
  if (settings.onlyMatching && settings.csvDelimiter)
    return "--only-matching prints part of a line; with --csv or --tsv "
           "whole rows are printed";
  return {};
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
    if (arg == "--version") {
      settings.version = true;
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
    if (bool* flag = arg == "--match-start"     ? &settings.matchStart
                     : arg == "--invert-match"  ? &settings.invertMatch
                     : arg == "--count"         ? &settings.count
                     : arg == "--only-matching" ? &settings.onlyMatching
                                                : nullptr) {
      *flag = true;
      continue;
    }
    std::string given = arg, value;
    const std::size_t equals = arg.find('=');
    const bool inlineValue = equals != std::string::npos && arg[1] == '-';
    if (inlineValue) {
      given = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const std::string name = ValueOption(given);
    if (name.empty())
      return "unknown option '" + given + "'";
    if (!inlineValue) {
      if (i + 1 == args.size())
        return "option '" + given + "' needs a value";
      value = args[++i];
    }
    if (name == "--encoding") {
      const std::optional<Encoding> encoding =
          EncodingFromName(value, settings.bigEndian);
      if (!encoding)
        return "--encoding must be auto, utf-8, gbk, gb18030 or utf-16, not '" +
               value + "'";
      settings.encoding = *encoding;
      continue;
    }
    if (name == "--readings") {
      const std::optional<ReadingMode> mode = ReadingModeFromName(value);
      if (!mode)
        return "--readings must be legacy, phrases, names or all, not '" +
               value + "'";
      settings.readings = *mode;
      settings.readingsGiven = true;
      continue;
    }
    if (name == "--dictionary") {
      settings.dictionary = value;
      continue;
    }
    if (name == "--match") {
      settings.match = value;
      continue;
    }
    if (name == "--input" || name == "--output") {
      if (value.empty())
        return name + " needs a file name";
      (name == "--input" ? settings.input : settings.output) = value;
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
    if (name == "--options") {
      if (!number || *number < 0 || *number > 7)
        return "--options needs a number from 0 to 7, not '" + value + "'";
      settings.options = number;
    } else {
      if (!number || *number < 1)
        return "--max-len needs a number from 1 to 2147483647, not '" + value +
               "'";
      settings.maxLen = number;
    }
  }
  std::string error = CheckSearch(settings);
  if (!error.empty())
    return error;
  if (settings.maxLen && !settings.options)
    return "--max-len needs --options: the initials code has no limit";
  if (!settings.csvDelimiter) {
    if (settings.column || settings.header || settings.headerName)
      return "--column, --header and --header-name need --csv or --tsv";
  } else if (!settings.texts.empty()) {
    return "--csv and --tsv read the input, not TEXT arguments";
  }
  if (settings.input && !settings.texts.empty())
    return "--input and TEXT arguments exclude each other";
  if (settings.headerName && !settings.header)
    return "--header-name needs --header";
  if (settings.dictionary && settings.readings == ReadingMode::kLegacy)
    return "--dictionary needs --readings phrases, names or all";
  if (settings.dictionaryEncoding && !settings.dictionary)
    return "--dictionary-encoding needs --dictionary";
  if (settings.match) {
    MatchQueryError why;
    settings.query = ParseMatchQuery(*settings.match, &why);
    if (!settings.query)
      return "--match '" + *settings.match + "': " + why.message;
  }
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

// Turns a name given on the command line, in UTF-8, into GBK data's
// encoding; an error message, or empty.
std::string ToGbk(std::string_view option, std::string& name) {
  std::optional<std::string> gbk = GbkFromUtf8(name);
  if (!gbk)
    return std::string(option) + " is not valid UTF-8";
  name = std::move(*gbk);
  return {};
}

CodeSettings GetCodeSettings(const Settings& settings,
                             const ChosenEncoding& encoding) {
  CodeSettings code;
  code.options = settings.options;
  code.maxLen =
      settings.maxLen.value_or(std::numeric_limits<std::int32_t>::max());
  code.gbk = encoding.encoding == Encoding::kGbk ||
             encoding.encoding == Encoding::kGb18030;
  code.fourByte = encoding.encoding == Encoding::kGb18030;
  code.fromUtf16 = encoding.encoding == Encoding::kUtf16;
  code.readings = settings.readings;
  return code;
}

// Reads the start of the input, as much as ChooseEncoding wants; error
// gets the system's reason if a read fails.
std::string ReadAhead(std::istream& in, int& error) {
  constexpr std::size_t kBlock = std::size_t(1) << 16;
  std::string ahead;
  while (!IsEnoughToChoose(ahead)) {
    const std::size_t size = ahead.size();
    ahead.resize(size + kBlock);
    errno = 0;
    in.read(ahead.data() + size, static_cast<std::streamsize>(kBlock));
    if (in.bad())
      error = errno;
    const auto count = static_cast<std::size_t>(in.gcount());
    ahead.resize(size + count);
    if (count == 0)
      break;
  }
  return ahead;
}

// The encoding of the input, from the command line and the start of it.
// Warns on err when GBK is asked for but the start reads as UTF-8, and
// sets hint, for the summary of refused lines, when it is the other way
// round.
ChosenEncoding GetEncoding(const Settings& settings, std::string_view ahead,
                           bool interactive, std::ostream& err,
                           std::string& hint) {
  const ChosenEncoding found =
      interactive ? ChosenEncoding{} : ChooseEncoding(ahead);
  if (settings.encoding == Encoding::kAuto)
    return found;
  ChosenEncoding chosen{settings.encoding, settings.bigEndian, false};
  if (chosen.encoding == Encoding::kUtf16 && found.encoding == Encoding::kUtf16)
    chosen = found; // its byte-order mark tells the byte order
  const bool gbk = chosen.encoding == Encoding::kGbk ||
                   chosen.encoding == Encoding::kGb18030;
  if (gbk && LooksLikeUtf8(ahead))
    err << "pinyincode: warning: the input looks like UTF-8, which --encoding "
           "gbk misreads; without --encoding it is read as UTF-8\n";
  if (chosen.encoding == Encoding::kUtf8 &&
      found.encoding == Encoding::kGb18030)
    hint = "the input looks like GBK: --encoding gbk";
  return chosen;
}

// Codes each TEXT argument onto a line of its own. Arguments are UTF-8;
// with a GBK encoding they are coded and written in GBK, with UTF-16
// written in it.
StreamResult CodeTexts(const Settings& settings,
                       const UserDictionary* dictionary, std::ostream& out,
                       std::ostream& err) {
  ChosenEncoding encoding{settings.encoding, settings.bigEndian, false};
  if (encoding.encoding == Encoding::kAuto)
    encoding = {};
  CodeSettings code = GetCodeSettings(settings, encoding);
  code.fromUtf16 = false;
  code.dictionary = dictionary;
  StreamOutput output{out, err, encoding.encoding == Encoding::kUtf16,
                      encoding.bigEndian};
  std::string result, gbk, gbkCode;
  for (std::size_t i = 0; i < settings.texts.size(); ++i) {
    const std::string& text = settings.texts[i];
    std::optional<std::string> data = text;
    if (code.gbk)
      data = GbkFromUtf8(text);
    result.clear();
    if (!data || !AppendTextCode(code, *data, result, gbk, gbkCode))
      Refuse(output, "argument", i + 1,
             "invalid UTF-8 at byte " +
                 std::to_string(FindInvalidUtf8(text) + 1) +
                 ", its code left empty");
    output.buffer += result;
    output.buffer += '\n';
    if (output.buffer.size() >= StreamSettings().blockSize && !WriteOut(output))
      break;
  }
  return Finish(output, "arguments");
}

// Reads the start of the input and chooses its encoding: the settings of
// the stream; code gets those of the text.
StreamSettings StartInput(const Settings& settings, std::istream& in,
                          std::ostream& err, bool interactive,
                          CodeSettings& code) {
  StreamSettings stream;
  stream.interactive = interactive;
  if (!interactive)
    stream.ahead = ReadAhead(in, stream.aheadError);
  const ChosenEncoding encoding =
      GetEncoding(settings, stream.ahead, interactive, err, stream.hint);
  stream.utf16 = encoding.encoding == Encoding::kUtf16;
  stream.bigEndian = encoding.bigEndian;
  code = GetCodeSettings(settings, encoding);
  return stream;
}

// Turns the names given for CSV into the data's encoding; reports on err
// and returns false when one cannot be.
bool NamesInDataEncoding(const CodeSettings& code, CsvSettings& csv,
                         std::ostream& err) {
  std::string error;
  if (code.gbk) {
    error = ToGbk("--header-name", csv.headerName);
    if (error.empty())
      error = ToGbk("--column", csv.columnName);
  }
  if (!error.empty())
    err << "pinyincode: " << error << " (see pinyincode --help)\n";
  return error.empty();
}

// Codes the input as lines, or as CSV or TSV rows.
StreamResult CodeInput(const Settings& settings, CsvSettings csv,
                       const UserDictionary* dictionary, std::istream& in,
                       std::ostream& out, std::ostream& err, bool interactive) {
  CodeSettings code;
  const StreamSettings stream =
      StartInput(settings, in, err, interactive, code);
  code.dictionary = dictionary;
  if (!settings.csvDelimiter)
    return CodeLineStream(code, stream, in, out, err);
  if (!NamesInDataEncoding(code, csv, err))
    return {2, false};
  return CodeCsvStream(code, csv, stream, in, out, err);
}

// Searches the input's lines, or its CSV or TSV rows, for the query.
StreamResult SearchInput(const Settings& settings, CsvSettings csv,
                         std::istream& in, std::ostream& out, std::ostream& err,
                         bool interactive) {
  MatchSettings match{
      *settings.query, settings.matchStart ? kMatchAtStart : kMatchAnywhere,
      settings.invertMatch, settings.count, settings.onlyMatching};
  const StreamSettings stream =
      StartInput(settings, in, err, interactive, match.text);
  if (!settings.csvDelimiter)
    return MatchLineStream(match, stream, in, out, err);
  if (!NamesInDataEncoding(match.text, csv, err))
    return {2, false};
  return MatchCsvStream(match, csv, stream, in, out, err);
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
  if (settings.help || settings.version) {
    if (settings.help)
      out << kUsage << kHelp;
    else
      out << "pinyincode " << QORVANE_VERSION << '\n';
    return out.flush() ? 0 : 1;
  }

  std::optional<UserDictionary> dictionary;
  if (settings.dictionary) {
    dictionary = LoadDictionaryFile(
        *settings.dictionary,
        settings.dictionaryEncoding.value_or(DictionaryEncoding::kAuto), err);
    if (!dictionary)
      return 2; // before anything is coded
  }

  // A search fails as grep does, with 2; 1 tells that nothing matched.
  const int failed = settings.match ? 2 : 1;
  std::ifstream inputFile;
  std::istream* input = &in;
  bool interactive = inputIsTerminal;
  if (settings.input) {
    inputFile.open(PathFromUtf8(*settings.input), std::ios::binary);
    if (!inputFile) {
      err << "pinyincode: " << *settings.input
          << ": cannot read it: " << std::strerror(errno) << '\n';
      return failed;
    }
    input = &inputFile;
    interactive = false;
  }
  OutputFile outputFile;
  std::ostream* output = &out;
  if (settings.output) {
    if (!OpenOutputFile(*settings.output, outputFile, error)) {
      err << "pinyincode: " << error << '\n';
      return failed;
    }
    output = &outputFile.stream;
  }

  const UserDictionary* words = dictionary ? &*dictionary : nullptr;
  const StreamResult result =
      settings.match
          ? SearchInput(settings, csv, *input, *output, err, interactive)
      : settings.texts.empty()
          ? CodeInput(settings, csv, words, *input, *output, err, interactive)
          : CodeTexts(settings, words, *output, err);

  if (settings.output) {
    const bool keep = result.complete && result.status != 2;
    if (!CloseOutputFile(outputFile, keep, error)) {
      err << "pinyincode: " << error
          << (outputFile.tempPath.empty() ? "\n" : "; it is left as it was\n");
      return failed;
    }
    if (!keep && !outputFile.tempPath.empty())
      err << "pinyincode: " << *settings.output << " is left as it was\n";
  }
  return result.status;
}

} // namespace qorvane
