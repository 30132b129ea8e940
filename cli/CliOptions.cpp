/*
 * Defines every command-line option in one table. Each entry holds a short and a long name, a
 * value placeholder, a help text and a function that stores the value in CliSettings and returns
 * an error text, empty on success. ParseCliOptions walks the arguments, looks each option up in
 * that table and calls its function, and the same table drives the wrapped help list and the roff
 * man-page list. Arguments that are not options collect as texts. Settings are written as they are
 * parsed, so an error leaves the earlier options applied.
 */
#include "cli/CliOptions.h"

#include "cli/DictionaryFile.h"
#include "cli/Messages.h"

#include <charconv>
#include <cstdint>

namespace qorvane {

// Accepts only a whole decimal number that fits in 32 bits, with an optional minus sign: "12"
// gives 12, while "12x", " 12", "+12", "" and "3000000000" all give nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::int32_t value;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    return std::nullopt;
  return value;
}

namespace {

// Giving the same one of --csv and --tsv twice is allowed. Only a second, different delimiter is
// an error, and the first delimiter stays set.
std::string SetDelimiter(CliSettings& settings, char delimiter) {
  if (settings.csvDelimiter && *settings.csvDelimiter != delimiter)
    return "--csv and --tsv exclude each other";
  settings.csvDelimiter = delimiter;
  return {};
}

// An empty name is refused, and a later --input or --output replaces an earlier one.
std::string SetFile(std::optional<std::string>& file, std::string_view option,
                    const std::string& value) {
  if (value.empty())
    return std::string(option) + " needs a file name";
  file = value;
  return {};
}

// A flag: an option without a value that sets one bool.
template <bool CliSettings::*flag>
std::string SetFlag(CliSettings& settings, const std::string&) {
  // The member pointer is a template argument, so each flag entry gets its own plain function with
  // the signature the table needs and no capture.
  settings.*flag = true;
  return {};
}

// Each function gets the option's value, or an empty string for an option without one. The order
// of entries here is also the order of the help and man lists.
constexpr CliOption kOptions[] = {
    {"", "--options", "N", "code with these option bits, 0 to 7",
     [](CliSettings& s, const std::string& value) -> std::string {
       const std::optional<std::int32_t> number = ParseInt32(value);
       // ParseInt32 has already refused text that is not a number, so only the 0 to 7 range is
       // left to check.
       if (!number || *number < 0 || *number > 7)
         return "--options needs a number from 0 to 7, not '" + value + "'";
       s.options = number;
       return {};
     }},
    {"", "--max-len", "M",
     "cut each result to M bytes, 1 or more (with --options only; default: "
     "no limit)",
     [](CliSettings& s, const std::string& value) -> std::string {
       const std::optional<std::int32_t> number = ParseInt32(value);
       // No upper check is needed, because ParseInt32 refuses anything above 2147483647.
       if (!number || *number < 1)
         return "--max-len needs a number from 1 to 2147483647, not '" +
                value + "'";
       s.maxLen = number;
       return {};
     }},
    {"", "--encoding", "E",
     "of the input and the output: auto (the default), utf-8, gbk (also "
     "cp936, gb2312), gb18030 or utf-16",
     [](CliSettings& s, const std::string& value) -> std::string {
       const std::optional<Encoding> encoding =
           EncodingFromName(value, s.bigEndian);
       if (!encoding)
         return "--encoding must be auto, utf-8, gbk, gb18030 or utf-16, "
                "not '" +
                value + "'";
       s.encoding = *encoding;
       return {};
     }},
    {"-i", "--input", "F", "read the file F instead of standard input",
     [](CliSettings& s, const std::string& value) {
       return SetFile(s.input, "--input", value);
     }},
    {"-o", "--output", "F",
     "write the file F instead of standard output: a temporary file beside "
     "F, which replaces F only when every line was written",
     [](CliSettings& s, const std::string& value) {
       return SetFile(s.output, "--output", value);
     }},
    {"", "--csv", "", "read the input as CSV and add a field to each row",
     [](CliSettings& s, const std::string&) { return SetDelimiter(s, ','); }},
    {"", "--tsv", "", "the same for tab-separated text",
     [](CliSettings& s, const std::string&) { return SetDelimiter(s, '\t'); }},
    {"", "--column", "N|NAME",
     "the field to code or search, counted from 1 (default: 1), or with "
     "--header the header field of that name",
     [](CliSettings& s, const std::string& value) -> std::string {
       // Stored unchecked as text, since it may be a field number or, with --header, a field name.
       s.column = value;
       return {};
     }},
    {"", "--header", "",
     "the first row names the fields: it gets the added field's name "
     "instead of a code",
     SetFlag<&CliSettings::header>},
    {"", "--header-name", "S",
     "the added field's name in the header (default: 拼音码)",
     [](CliSettings& s, const std::string& value) -> std::string {
       s.headerName = value;
       return {};
     }},
    {"", "--readings", "M", "legacy (default), phrases, names or all, as above",
     [](CliSettings& s, const std::string& value) -> std::string {
       const std::optional<ReadingMode> mode = ReadingModeFromName(value);
       if (!mode)
         return "--readings must be legacy, phrases, names or all, not '" +
                value + "'";
       s.readings = *mode;
       // Records that the mode was given explicitly, which the stored mode alone could not show
       // when it equals the default.
       s.readingsGiven = true;
       return {};
     }},
    {"", "--dictionary", "F",
     "the user's own phrases, before the built-in ones: a line per phrase, "
     "the phrase, a tab, its syllables separated by spaces (zhong qing, "
     "zhong4 qing4 or zhòng qìng; ü as ü, v or u:); \"#\" starts a comment. "
     "A bad line is named and nothing is coded (status 2); a phrase given "
     "twice takes its last line, and both lines are named on standard error",
     [](CliSettings& s, const std::string& value) -> std::string {
       s.dictionary = value;
       return {};
     }},
    {"", "--dictionary-encoding", "E",
     "the dictionary's own encoding, whatever --encoding says: auto (the "
     "default: a byte-order mark, else UTF-8 when the file is valid UTF-8, "
     "else GBK), utf-8 or gbk",
     [](CliSettings& s, const std::string& value) -> std::string {
       // Assigned before the check, so a bad name leaves the setting empty as well as returning an
       // error.
       s.dictionaryEncoding = DictionaryEncodingFromName(value);
       if (!s.dictionaryEncoding)
         return "--dictionary-encoding must be auto, utf-8 or gbk, not '" +
                value + "'";
       return {};
     }},
    {"", "--match", "Q", "print the lines that the pinyin query Q matches",
     [](CliSettings& s, const std::string& value) -> std::string {
       s.match = value;
       return {};
     }},
    {"", "--match-start", "",
     "the match starts at the line's first letter, digit or hanzi (bj finds "
     "北京烤鸭, not 老北京)",
     SetFlag<&CliSettings::matchStart>},
    {"", "--invert-match", "", "print the lines that do not match",
     SetFlag<&CliSettings::invertMatch>},
    {"", "--count", "", "print only how many lines or rows would be printed",
     SetFlag<&CliSettings::count>},
    {"", "--only-matching", "",
     "print only the matched part of each line, the first match, with the "
     "line's end",
     SetFlag<&CliSettings::onlyMatching>},
    {"", "--version", "", "show the version", SetFlag<&CliSettings::version>},
    {"-h", "--help", "", "show this help, with the encodings, the CSV rules and the errors in full", SetFlag<&CliSettings::help>},
};

// Linear search of the table. The empty check keeps entries without a short name from matching an
// empty name.
const CliOption* FindOption(std::string_view name) {
  for (const CliOption& option : kOptions)
    if (name == option.longName ||
        (!option.shortName.empty() && name == option.shortName))
      return &option;
  return nullptr;
}

// How many columns a terminal gives the UTF-8 character that lead starts:
// two for hanzi and the other wide characters, one for the rest.
std::size_t CharLength(unsigned char lead) {
  // Byte length from the UTF-8 lead byte: below 0xC0 (which also covers stray continuation bytes)
  // is 1, 0xC0 to 0xDF is 2, 0xE0 to 0xEF is 3, and the rest is 4.
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}
// Steps over whole characters by their lead bytes and counts two columns for each lead of 0xE1 or
// more, one otherwise. So "ü" counts 1 and 北京 counts 4.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = CharLength(lead);
    columns += lead >= 0xE1 ? 2 : 1; // U+1000 and up: CJK, full width
    pos += length;
  }
  return columns;
}

// Splits text into lines of at most width columns: at spaces, or between
// any two wide characters, which Chinese text runs together.
std::vector<std::string> Wrap(std::string_view text, std::size_t width) {
  // Starts with one empty line, so empty text gives a single empty line rather than none.
  std::vector<std::string> lines(1);
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The next piece: a word with its space before it, or one wide
    // character.
    std::size_t end = pos;
    if (static_cast<unsigned char>(text[pos]) >= 0xE1) {
      end += CharLength(static_cast<unsigned char>(text[pos]));
    } else {
      // A narrow piece takes the spaces before it, then everything up to the next space or wide
      // character.
      while (end < text.size() && text[end] == ' ')
        ++end;
      while (end < text.size() && text[end] != ' ' &&
             static_cast<unsigned char>(text[end]) < 0xE1)
        end += CharLength(static_cast<unsigned char>(text[end]));
    }
    std::string_view piece = text.substr(pos, end - pos);
    // A piece that does not fit starts a new line without its leading spaces. The used > 0 test
    // keeps a piece wider than width alone on its own line, instead of leaving an empty line
    // before it. With width 59, a 57-column line followed by " word" (62 in all) moves "word"
    // down.
    if (used + Columns(piece) > width && used > 0) {
      lines.emplace_back();
      used = 0;
      while (piece.starts_with(' '))
        piece.remove_prefix(1);
    }
    lines.back() += piece;
    used += Columns(piece);
    pos = end;
  }
  return lines;
}

// Gives "-i, --input F" or "--csv": the short name and comma only when there is a short name, and
// the placeholder after a space.
std::string Names(const CliOption& option) {
  std::string names;
  if (!option.shortName.empty())
    names = std::string(option.shortName) + ", ";
  names += option.longName;
  if (!option.value.empty())
    names += ' ' + std::string(option.value);
  return names;
}

// Roff text: a hyphen that is a minus sign in a name is \-.
std::string Roff(std::string_view text) {
  std::string roff;
  for (const char c : text) {
    // Doubling backslashes keeps text from being read as a roff escape, so "--max-len" becomes
    // "\-\-max\-len".
    if (c == '-' || c == '\\')
      roff += '\\';
    roff += c;
  }
  return roff;
}

} // namespace

std::span<const CliOption> CliOptions() { return kOptions; }

std::string ParseCliOptions(const std::vector<std::string>& args,
                            CliSettings& settings) {
  // Set by "--". Every argument after it is a text, even one that starts with a hyphen.
  bool onlyTexts = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and anything not starting with a hyphen is a text, not an option.
    if (onlyTexts || arg.size() < 2 || arg[0] != '-') {
      settings.texts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyTexts = true;
      continue;
    }
    std::string given = arg, value;
    const std::size_t equals = arg.find('=');
    // Only long options take "=value". "-i=x" is looked up whole and reported as unknown.
    const bool inlineValue = equals != std::string::npos && arg[1] == '-';
    if (inlineValue) {
      given = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const CliOption* option = FindOption(given);
    // An inline value on a flag such as "--csv=1" is an error. The message names the whole
    // argument in that case, but only the name part for an option that does not exist.
    if (!option || (inlineValue && option->value.empty()))
      return Format(Tr("unknown option '%s'"), {option ? arg : given});
    // A separate value is the next argument taken as it stands, even when it starts with a hyphen,
    // so "--input --csv" reads a file named --csv.
    if (!option->value.empty() && !inlineValue) {
      if (i + 1 == args.size())
        return Format(Tr("option '%s' needs a value"), {given});
      value = args[++i];
    }
    // Parsing stops at the first error, with the options before it already applied to settings.
    std::string error = option->apply(settings, value);
    if (!error.empty())
      return error;
  }
  return {};
}

std::string HelpOptionList(std::string (*translate)(std::string_view)) {
  constexpr std::size_t kIndent = 2, kHelpColumn = 20, kWidth = 79;
  std::string list;
  for (const CliOption& option : kOptions) {
    const std::string names = Names(option);
    list += std::string(kIndent, ' ') + names;
    std::size_t at = kIndent + names.size();
    // Names ending at column 19 or later put their help on the next line, so at least two spaces
    // separate names from help. "-i, --input F" ends at 15 and gets 5 spaces of padding, while
    // "--dictionary-encoding E" ends at 25 and moves its help down.
    if (at + 1 >= kHelpColumn) {
      list += '\n';
      at = 0;
    }
    // The help is translated before wrapping into the 59 columns right of the help column. After
    // the first line at is 0, so each further line gets the full 20 spaces.
    for (const std::string& line :
         Wrap(translate(option.help), kWidth - kHelpColumn)) {
      list += std::string(kHelpColumn - at, ' ') + line + '\n';
      at = 0;
    }
  }
  return list;
}

// Each option becomes a roff .TP item: names in bold, the value placeholder in italics, and the
// untranslated help text as the paragraph below.
std::string ManOptionList() {
  std::string list;
  for (const CliOption& option : kOptions) {
    list += ".TP\n";
    if (!option.shortName.empty())
      list += "\\fB" + Roff(option.shortName) + "\\fR, ";
    list += "\\fB" + Roff(option.longName) + "\\fR";
    if (!option.value.empty())
      list += " \\fI" + Roff(option.value) + "\\fR";
    list += '\n' + Roff(option.help) + '\n';
  }
  return list;
}

} // namespace qorvane
