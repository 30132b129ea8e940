/*
 * Runs the pinyincode command. RunCli parses and checks the arguments (ParseArgs, then
 * GetCsvSettings when --csv or --tsv is given) and answers --help or --version. It then loads any
 * user dictionary and opens the input and output files. After that it searches the input
 * (SearchInput), codes it as lines or rows (CodeInput), or codes the TEXT arguments (CodeTexts).
 * Both input paths first pass through StartInput, which reads ahead, chooses the encoding, and
 * refuses input that is not text or is in a foreign encoding before anything is written. Messages
 * are built in English and shown through Tr or Localized.
 */
#include "cli/PinyinCodeCli.h"

#include "cli/CliOptions.h"
#include "cli/CsvStream.h"
#include "cli/DictionaryFile.h"
#include "cli/Encoding.h"
#include "cli/InputEvidence.h"
#include "cli/LineStream.h"
#include "cli/MatchStream.h"
#include "cli/MessageForms.h"
#include "cli/Messages.h"
#include "cli/OutputFile.h"
#include "cli/Platform.h"
#include "cli/TextCode.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Match.h>
#include <qorvane/Request.h>

#include <algorithm>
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
// The version printed by --version when the build defines none.
#define QORVANE_VERSION "unknown"
#endif

namespace qorvane {
namespace {

using Settings = CliSettings;

// The help is kUsage, kHelp, the option list and kHelpAfterOptions, in that order. Each of these
// is passed whole through Tr, so each is one translatable message.
constexpr std::string_view kUsage =
    "Usage: pinyincode [OPTIONS] [TEXT...]\n"
    "       pinyincode [OPTIONS] [-i FILE] [-o FILE]\n"
    "       pinyincode --csv|--tsv [--column N|NAME] [--header "
    "[--header-name NAME]] [OPTIONS]\n"
    "       pinyincode --match QUERY [--csv|--tsv [--column N|NAME] "
    "[--header]] [SEARCH OPTIONS]\n";

// The leading newline puts a blank line after the usage lines. The text ends with "Options:",
// which HelpOptionList continues.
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
read, in order. QUERY holds ASCII letters, digits, spaces, apostrophes and
hanzi. Each hanzi of a run of the line takes from it an initial or a whole
syllable, by any of its readings, the last one also the start of one:
重庆火锅 answers to cqhg, zqhg, chongqinghg and chongq; a hanzi of QUERY
takes that hanzi alone (中g finds 中国; 中国 does not find 中國); letters
and digits take themselves, in either case; spaces, punctuation and symbols
are passed over. Spaces and apostrophes in QUERY are left out (xi'an is
xian, and finds 西安 and 先). Any other character of QUERY is refused and
named by its place, counted from 1: character 3 of zg-yh.

Options:
)";

// Starts with the "--" entry, so it carries on the option list that HelpOptionList writes just
// before it.
constexpr std::string_view kHelpAfterOptions = R"(  --                end of options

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
passes as it is. With auto, short GBK that is also valid UTF-8 (小谢) is read
as GBK where UTF-8 would give no hanzi, and a file of two encodings is read
by the encoding of most of its lines, each line or row of the other named
and its code left empty.

A file that is no text (a workbook, a PDF, an image, bytes with NUL) is
refused before anything is written, with what to do instead; so is text
that reads as Big5, Shift-JIS or EUC-KR, with the line that turns it into
UTF-8 (or give --encoding gbk).

A line that cannot be coded (not valid UTF-8, too long for the memory)
gives an empty line and is named on standard error with its number; after
the first 10, a count follows at the end, with a hint where the input looks
like another encoding. The other lines are coded and the exit status is 1.
The initials code is written as a line is read, so that a line of any
length takes little memory: past its first MiB of code, a fault later in
the line leaves out only the rest of it. --options and --readings code a
line whole, and refuse one longer than 64 MiB; --csv and --tsv code a row
whole, and write one longer than 64 MiB as it was, its code left empty.

With --csv or --tsv, rows are read as Python's csv module and Excel read
them: quoted fields, doubled quotes, line breaks inside quotes, CR LF or LF
rows; text after a field's closing quote still belongs to the field
("特价"苹果 is 特价苹果), and a quote inside an unquoted field is text. Each
row is written back as it was with one more field at its end: the code of
field N, quoted when it must be. With --header, a row with fewer fields
than the header first gets empty ones up to the header's width, so that
its code stands under the added field's name; a row with more fields gets
its code after its last one. A row without field N, or whose field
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
write error) leaves F as it was. F may be the input itself. A read-only F
is refused before anything is read; a symbolic link is written through to
its file, and a file with other names (hard links) is written in place at
the end, so that they all keep it.

Exit status: 0 on success, 1 when a line or row was refused or the input
or output failed, 2 for a bad command line or a header without the field
that --column names. With --match, grep's: 0 when a line or row was
printed (or counted), 1 when none was, 2 on an error: a bad query or
command line, a header without the field, a line too long for the memory,
or the input or output failing.
)";

// Why the search's options do not go together, or empty: --match searches
// the input and codes nothing, and --only-matching prints part of a line.
std::string CheckSearch(const Settings& settings) {
  // Without --match, only the search's own flags are refused. Every later check here applies to a
  // search.
  if (!settings.match)
    return settings.matchStart || settings.invertMatch || settings.count ||
                   settings.onlyMatching
               ? "--match-start, --invert-match, --count and "
                 "--only-matching need --match"
               : "";
  // TEXT arguments are refused before the coding options are looked at, so a search given both
  // reports this one.
  if (!settings.texts.empty())
    return "--match searches the input (standard input or -i FILE), not "
           "TEXT arguments";
  // These options only affect coding, and the first one given in this order is named. --column and
  // --header are not among them, because a search of CSV fields uses them.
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
  // These three pairs are checked in order, so --only-matching given with both --invert-match and
  // --count reports only the first conflict.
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
  // Errors from ParseCliOptions come first. Only a command line it accepts is checked for
  // combinations, the search ones first. Each check returns at once, so exactly one problem is
  // reported.
  if (std::string error = ParseCliOptions(args, settings); !error.empty())
    return error;
  std::string error = CheckSearch(settings);
  if (!error.empty())
    return error;
  if (settings.maxLen && !settings.options)
    return "--max-len needs --options: the initials code has no limit";
  // Without a delimiter, the CSV options are refused. With one, TEXT arguments are refused, since
  // rows come only from the input.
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
    // Parsed as every front-end parses a query, so that each names a
    // refused character alike; a query is UTF-8 as the arguments are, and
    // its hanzi are matched by code point in GBK text as in UTF-8.
    QueryProblem why;
    // When no query comes back, why holds the reason. The result "--match 'QUERY': reason" fits a
    // form whose second part Localized translates on its own, while the query stays as typed.
    settings.query = ParseQueryOfUtf8(*settings.match, &why);
    if (!settings.query)
      return "--match '" + *settings.match + "': " + why.message;
  }
  return {};
}

// The CSV settings from the command line; an error message, or empty.
std::string GetCsvSettings(const Settings& settings, CsvSettings& csv) {
  // Dereferenced without a check, because RunCli calls this only when csvDelimiter is set.
  csv.delimiter = *settings.csvDelimiter;
  csv.header = settings.header;
  if (settings.headerName)
    csv.headerName = *settings.headerName;
  if (!settings.column)
    return {};
  // A value that parses as a number from 1 is a field number. Zero or a negative number is refused
  // even with --header, and other text is a field name only with --header. For example, --column 3
  // gives column 3, --column 名称 --header gives columnName 名称, and --column 0 is refused.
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
  // When GbkFromUtf8 gives nothing, name is left as it was and the message names the option.
  std::optional<std::string> gbk = GbkFromUtf8(name);
  if (!gbk)
    return std::string(option) + " is not valid UTF-8";
  name = std::move(*gbk);
  return {};
}

// Maps the chosen encoding onto the coder's flags: GB18030 sets both gbk and fourByte, GBK sets
// only gbk, and UTF-16 sets fromUtf16. Without --max-len, the limit is the largest int32_t,
// 2147483647, which is the top of the range that option accepts.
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
  // Reads 64 KiB blocks until IsEnoughToChoose accepts what is held or a read returns nothing. The
  // buffer grows before each read and shrinks to gcount afterwards, so ahead never holds unread
  // bytes. errno is cleared before each read, so error only gets the reason for a failure of that
  // read.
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
  // A terminal's input is never read ahead, so it gets the default ChosenEncoding rather than a
  // guess made from no bytes. With --encoding auto, the encoding found is used as it is.
  const ChosenEncoding found =
      interactive ? ChosenEncoding{} : ChooseEncoding(ahead);
  if (settings.encoding == Encoding::kAuto)
    return found;
  // An encoding given on the command line wins. The one found only supplies UTF-16's byte order
  // when both are UTF-16; otherwise it feeds the warning and the hint below.
  ChosenEncoding chosen{settings.encoding, settings.bigEndian, false};
  if (chosen.encoding == Encoding::kUtf16 && found.encoding == Encoding::kUtf16)
    chosen = found; // its byte-order mark tells the byte order
  const bool gbk = chosen.encoding == Encoding::kGbk ||
                   chosen.encoding == Encoding::kGb18030;
  // Asking for GBK over a start that reads as UTF-8 only warns; the input is still read as GBK.
  if (gbk && LooksLikeUtf8(ahead))
    err << "pinyincode: "
        << Tr("warning: the input looks like UTF-8, which --encoding gbk "
              "misreads; without --encoding it is read as UTF-8")
        << '\n';
  // The reverse case: UTF-8 is asked for while detection gave kGb18030, the encoding under which
  // GBK input is read. It only sets a hint for the summary of refused lines.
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
  // Arguments are never read ahead. With auto they get the default ChosenEncoding, while an
  // explicit encoding and its byte order are used as they are.
  ChosenEncoding encoding{settings.encoding, settings.bigEndian, false};
  if (encoding.encoding == Encoding::kAuto)
    encoding = {};
  CodeSettings code = GetCodeSettings(settings, encoding);
  // The arguments themselves are always UTF-8, so the coder never decodes UTF-16. Only
  // StreamOutput's flag turns the written text into UTF-16.
  code.fromUtf16 = false;
  code.dictionary = dictionary;
  StreamOutput output{out, err, encoding.encoding == Encoding::kUtf16,
                      encoding.bigEndian};
  std::string result, gbk, gbkCode;
  for (std::size_t i = 0; i < settings.texts.size(); ++i) {
    const std::string& text = settings.texts[i];
    // With GBK data, each argument is converted first. Any failure, in conversion or in coding,
    // refuses the argument by its number counted from 1 and by the byte where FindInvalidUtf8
    // finds it, plus one. For example, a bad third byte is reported as byte 3.
    std::optional<std::string> data = text;
    if (code.gbk)
      data = GbkFromUtf8(text);
    result.clear();
    if (!data || !AppendTextCode(code, *data, result, gbk, gbkCode))
      Refuse(output, "argument", i + 1,
             "invalid UTF-8 at byte " +
                 std::to_string(FindInvalidUtf8(text) + 1) +
                 ", its code left empty");
    // A refused argument still gets its line of whatever result holds, so the Nth output line
    // stays the Nth argument's.
    output.buffer += result;
    output.buffer += '\n';
    // The buffer is written once it reaches the stream's default block size. A failed write stops
    // the loop, so later arguments are not coded. Finish writes whatever remains.
    if (output.buffer.size() >= StreamSettings().blockSize && !WriteOut(output))
      break;
  }
  return Finish(output, "arguments");
}

// The name of the input in messages.
std::string InputName(const Settings& settings) {
  // A file given with -i is named by its path as typed; standard input is named by a translated
  // phrase.
  return settings.input ? *settings.input : Tr("standard input");
}

// The characters of the start that look like hanzi in another encoding
// read as this one: in UTF-8 the two-byte sequences that GBK pairs make
// (Latin letters past U+00BF, Greek, Cyrillic) and the CJK characters; in GBK the pairs
// of the hanzi rows and of GBK's extensions, not the punctuation and box
// drawing of rows 0xA1 to 0xA9. count gets how many.
std::string HanziLooking(const CodeSettings& code, std::string_view start,
                         std::size_t& count) {
  std::string chars;
  count = 0;
  // Walks the start one character at a time. In GBK, Gb18030CharLength gives each length, and any
  // multi-byte character counts unless its lead is 0xA1 to 0xAF with a trail from 0xA1. For
  // example, lead 0xA1 with trail 0xA2 does not count, while lead 0xB1 does.
  for (std::size_t pos = 0; pos < start.size();) {
    const auto lead = static_cast<unsigned char>(start[pos]);
    std::size_t length = 1;
    bool looks = false;
    if (code.gbk) {
      length = Gb18030CharLength(start, pos);
      const auto trail =
          length > 1 ? static_cast<unsigned char>(start[pos + 1]) : 0;
      looks = length > 1 && (lead >= 0xB0 || lead < 0xA1 || trail < 0xA1);
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      looks = lead > 0xC2; // not U+0080 to U+00BF: no-break space, ¯, °

    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      looks = lead >= 0xE3 && lead <= 0xE9; // U+3000 to U+9FFF
    } else if (lead >= 0xF0) {
      // A four-byte UTF-8 sequence is stepped over whole and never counted. Any other byte, such
      // as ASCII or a stray continuation byte, is stepped over alone.
      length = 4;
    }
    // A sequence cut off at the end of the start is taken as far as it goes, so pos never passes
    // start.size() and the loop ends.
    length = std::min(length, start.size() - pos);
    if (looks) {
      chars.append(start.substr(pos, length));
      ++count;
    }
    pos += length;
  }
  return chars;
}

// Whether the start, read in the chosen encoding, holds characters that
// look like hanzi read in another one, and none of them gives a letter:
// as it is read, it codes every line to nothing but its ASCII.
bool CodesToNothing(const CodeSettings& code, std::string_view start) {
  if (!code.gbk && !LooksLikeUtf8(start))
    return false; // its lines are named as they are refused
  // The hanzi-looking characters are coded as plain initials, with no options, readings,
  // dictionary or length limit, so the only question is whether any of them yields a letter.
  CodeSettings initials = code;
  initials.options.reset();
  initials.readings = ReadingMode::kLegacy;
  initials.dictionary = nullptr;
  initials.maxLen = std::numeric_limits<std::int32_t>::max();
  std::size_t count = 0;
  const std::string chars = HanziLooking(code, start, count);
  std::string result, gbk, gbkCode;
  // At least three such characters are needed, the coding must succeed, and not one upper-case
  // letter may come out. A start with only two such characters never warns, however they code.
  return count >= 3 &&
         AppendTextCode(initials, chars, result, gbk, gbkCode) &&
         std::none_of(result.begin(), result.end(), [](char c) {
           return c >= 'A' && c <= 'Z';
         });
}

// Names the encoding in StartInput's warning. Every value other than UTF-8 and UTF-16 is named
// GBK, so GB18030 is too.
constexpr std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
  case Encoding::kUtf8:
    return "UTF-8";
  case Encoding::kUtf16:
    return "UTF-16";
  default:
    return "GBK";
  }
}

// Reads the start of the input and chooses its encoding: the settings of
// the stream; code gets those of the text. An input that is no text, or
// text in an encoding that the command does not code, is refused here,
// before anything is written: refused gets the exit status then.
StreamSettings StartInput(const Settings& settings, std::istream& in,
                          std::ostream& err, bool interactive,
                          CodeSettings& code, int& refused) {
  // Only input that is not a terminal is read ahead. The bytes read and the errno of a failed read
  // are kept in the stream settings that are returned.
  StreamSettings stream;
  stream.interactive = interactive;
  if (!interactive)
    stream.ahead = ReadAhead(in, stream.aheadError);
  const ChosenEncoding encoding =
      GetEncoding(settings, stream.ahead, interactive, err, stream.hint);
  stream.utf16 = encoding.encoding == Encoding::kUtf16;
  stream.bigEndian = encoding.bigEndian;
  code = GetCodeSettings(settings, encoding);
  // A refusal here ends the run with 2 under --match, as grep's error, and with 1 when coding.
  const int failed = settings.match ? 2 : 1;
  const std::string name = InputName(settings);
  const bool chosen = settings.encoding == Encoding::kAuto;
  // The second argument is true for UTF-16, and for GBK or GB18030 given on the command line
  // rather than chosen automatically.
  if (const std::optional<NotText> notText =
          FindNotText(stream.ahead, stream.utf16 || (code.gbk && !chosen))) {
    err << "pinyincode: "
        << Format(Tr("%s: %s; nothing was coded: %s"),
                  {name, Tr(notText->what), Tr(notText->hint)})
        << '\n';
    refused = failed;
    return stream;
  }
  // Foreign encodings are looked for only when auto chose GBK, reported as kGb18030. An explicit
  // --encoding gbk skips this check, which is what the message offers as a way out.
  if (chosen && encoding.encoding == Encoding::kGb18030) {
    if (const std::optional<ForeignEncoding> foreign =
            FindForeignEncoding(stream.ahead)) {
      err << "pinyincode: "
          << Format(Tr("%s: the text reads as %s (%s), which pinyincode does "
                       "not code; nothing was coded. Turn it into UTF-8 "
                       "first:\n  %s\nor give --encoding gbk to code it as "
                       "GBK all the same"),
                    {name, foreign->name, Tr(foreign->language),
                     ConvertCommandLine(foreign->iconvName, foreign->codePage,
                                        settings.input.value_or("FILE"))})
          << '\n';
      refused = failed;
      return stream;
    }
  }
  // Both flags are set only when the encoding was chosen automatically: the first when GBK or
  // GB18030 was chosen, the second when UTF-8 was.
  stream.refuseUtf8Lines = chosen && code.gbk;
  stream.nameGbkLines = chosen && encoding.encoding == Encoding::kUtf8;
  // The warning is given only when coding, and not for UTF-16, whose bytes are neither of the
  // forms that HanziLooking walks. It is only a warning; the input is still coded.
  if (!settings.match && !stream.utf16 && CodesToNothing(code, stream.ahead))
    err << "pinyincode: "
        << Format(chosen ? Tr("warning: %s is read as %s, in which its first "
                              "characters past ASCII are no hanzi with a "
                              "reading, so that they give no code; if it is "
                              "in another encoding, give --encoding")
                         : Tr("warning: %s is read as %s, in which its first "
                              "characters past ASCII are no hanzi with a "
                              "reading, so that they give no code"),
                  {name, EncodingName(encoding.encoding)})
        << '\n';
  return stream;
}

// Turns the names given for CSV into the data's encoding; reports on err
// and returns false when one cannot be.
bool NamesInDataEncoding(const CodeSettings& code, CsvSettings& csv,
                         std::ostream& err) {
  // Names are converted only for GBK data. The --column name is tried only if --header-name
  // converted, so at most one error is reported.
  std::string error;
  if (code.gbk) {
    error = ToGbk("--header-name", csv.headerName);
    if (error.empty())
      error = ToGbk("--column", csv.columnName);
  }
  // Reported like a command-line error, with the --help hint; the caller then returns 2 before
  // reading any row.
  if (!error.empty())
    err << "pinyincode: "
        << Format(Tr("%s (see pinyincode --help)"), {Localized(error)}) << '\n';
  return error.empty();
}

// Codes the input as lines, or as CSV or TSV rows.
StreamResult CodeInput(const Settings& settings, CsvSettings csv,
                       const UserDictionary* dictionary, std::istream& in,
                       std::ostream& out, std::ostream& err, bool interactive) {
  CodeSettings code;
  int refused = 0;
  const StreamSettings stream =
      StartInput(settings, in, err, interactive, code, refused);
  // A refusal from StartInput ends the run with its status, marked incomplete, so that an -o file
  // is not replaced.
  if (refused != 0)
    return {refused, false};
  // Set after StartInput, because StartInput fills code from GetCodeSettings, which has no
  // dictionary.
  code.dictionary = dictionary;
  if (!settings.csvDelimiter)
    return CodeLineStream(code, stream, in, out, err);
  // The names are converted only now, because the encoding just chosen decides whether they must
  // become GBK.
  if (!NamesInDataEncoding(code, csv, err))
    return {2, false};
  return CodeCsvStream(code, csv, stream, in, out, err);
}

// Searches the input's lines, or its CSV or TSV rows, for the query.
StreamResult SearchInput(const Settings& settings, CsvSettings csv,
                         std::istream& in, std::ostream& out, std::ostream& err,
                         bool interactive) {
  // ParseArgs has parsed the query whenever match is set, so the dereference holds. StartInput
  // fills match.text with the encoding's settings.
  MatchSettings match{
      *settings.query, settings.matchStart ? kMatchAtStart : kMatchAnywhere,
      settings.invertMatch, settings.count, settings.onlyMatching};
  int refused = 0;
  const StreamSettings stream =
      StartInput(settings, in, err, interactive, match.text, refused);
  if (refused != 0)
    return {refused, false};
  if (!settings.csvDelimiter)
    return MatchLineStream(match, stream, in, out, err);
  if (!NamesInDataEncoding(match.text, csv, err))
    return {2, false};
  return MatchCsvStream(match, csv, stream, in, out, err);
}

} // namespace

// The order of steps matters. Every command-line error returns 2 before the dictionary, the input
// or the output is touched. The dictionary loads before the output file is opened, so a bad
// dictionary leaves an -o file unchanged.
int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err, bool inputIsTerminal) {
  Settings settings;
  CsvSettings csv;
  std::string error = ParseArgs(args, settings);
  // CSV settings are read only after ParseArgs has succeeded, so one error at most is reported.
  if (error.empty() && settings.csvDelimiter)
    error = GetCsvSettings(settings, csv);
  if (!error.empty()) {
    // Localized translates the English message by its form, so parts such as an option's value
    // stay as typed.
    err << "pinyincode: "
        << Format(Tr("%s (see pinyincode --help)"), {Localized(error)}) << '\n';
    return 2;
  }
  // Help and version are answered before any dictionary or file is opened, and the exit status is
  // 1 only if writing them fails.
  if (settings.help || settings.version) {
    if (settings.help)
      out << TextForOutput(Tr(kUsage) + Tr(kHelp) + HelpOptionList(Tr) +
                           Tr(kHelpAfterOptions));
    else
      out << "pinyincode " << QORVANE_VERSION << '\n';
    return out.flush() ? 0 : 1;
  }

  std::optional<UserDictionary> dictionary;
  if (settings.dictionary) {
    // A dictionary that cannot be loaded returns 2 whether coding or searching. LoadDictionaryFile
    // is given err for its own message.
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
  // A file given with -i is never interactive, whatever inputIsTerminal says. It is opened in
  // binary mode, so CR LF reaches the streams unchanged.
  if (settings.input) {
    inputFile.open(PathFromUtf8(*settings.input), std::ios::binary);
    if (!inputFile) {
      err << "pinyincode: "
          << Format(Tr("%s: cannot read it: %s"),
                    {*settings.input, std::strerror(errno)})
          << '\n';
      return failed;
    }
    input = &inputFile;
    interactive = false;
  }
  OutputFile outputFile;
  std::ostream* output = &out;
  if (settings.output) {
    // On failure, error says why. No temporary file is left, and the run ends with the failure
    // status before any input is read.
    if (!OpenOutputFile(*settings.output, outputFile, error)) {
      err << "pinyincode: " << Localized(error) << '\n';
      return failed;
    }
    output = &outputFile.stream;
  }

  // Points into the optional, which lives until RunCli returns and so outlives every use below.
  const UserDictionary* words = dictionary ? &*dictionary : nullptr;
  // --match comes first. Otherwise the input is coded unless TEXT arguments were given; ParseArgs
  // has already refused TEXT together with --match, --csv or --input.
  const StreamResult result =
      settings.match
          ? SearchInput(settings, csv, *input, *output, err, interactive)
      : settings.texts.empty()
          ? CodeInput(settings, csv, words, *input, *output, err, interactive)
          : CodeTexts(settings, words, *output, err);

  // Closed before the output replaces a file, which may be the input
  // itself (-i F -o F): Windows renames nothing over an open file.
  inputFile.close();
  if (settings.output) {
    // The output replaces the file only when the stream finished and did not end with status 2.
    // Status 1, whether refused lines when coding or no match under --match, still keeps it.
    const bool keep = result.complete && result.status != 2;
    if (!CloseOutputFile(outputFile, keep, error)) {
      // When a temporary file was in use, the user's file was not replaced, and the message says
      // so. A device or pipe, written in place, has no tempPath and gets no such note.
      err << "pinyincode: " << Localized(error)
          << (outputFile.tempPath.empty() ? "" : Tr("; it is left as it was"))
          << '\n';
      return failed;
    }
    // A temporary file that was not kept is reported, so the user knows the -o file did not
    // change.
    if (!keep && !outputFile.tempPath.empty())
      err << "pinyincode: "
          << Format(outputFile.existed ? Tr("%s is left as it was")
                                       : Tr("%s is not written"),
                    {*settings.output})
          << '\n';
  }
  // After a clean close, the stream's status is the exit status, under the rules of kHelp's
  // exit-status paragraph.
  return result.status;
}

} // namespace qorvane
