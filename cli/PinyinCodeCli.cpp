#include "PinyinCodeCli.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <charconv>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

namespace qorvane {
namespace {

constexpr std::string_view kUsage =
    "Usage: pinyincode [--options N [--max-len M]] [--encoding utf-8|gbk] "
    "[TEXT...]\n";

constexpr std::string_view kHelp = R"(
Gives the pinyin code of Chinese text.

Without --options, each text becomes its initials code, the one the window's
"转换" command gives: 中国abc 123 gives ZGabc 123. Every hanzi gives the
upper-case initial of its reading and every one-byte character stays as typed.

With --options N, each text becomes its pinyin code under these option bits,
combined by adding them:
  1  whole syllables instead of initials (中国 gives ZHONGGUO)
  2  "?" for a character without a reading
  4  keep spaces, punctuation and other one-byte characters
N is any 32-bit integer; a negative N gives empty results.

Options:
  --options N       code with these option bits
  --max-len M       cut each result to M bytes (with --options only; default:
                    no limit; 0 or less gives empty results)
  --encoding E      utf-8 (the default) or gbk, for input and output alike
  -h, --help        show this help
  --                end of options

With TEXT arguments, each is coded and printed on a line of its own. Without,
standard input is read and each line gives one output line, with the same
line end (LF, CR LF, or none on a last line).

In utf-8, a character that code page 936 lacks becomes "?", and a result byte
that is no GBK character is written as U+FFFD. A line that is not valid UTF-8
is reported on standard error with its number and left out; the other lines
are coded and the exit status is 1. In gbk, every byte but LF is text and
passes as it is.

Exit status: 0 on success, 1 when a line was refused or output failed,
2 for a bad command line.
)";

struct Settings {
  std::optional<std::int32_t> options;
  std::optional<std::int32_t> maxLen;
  bool gbk = false;
  bool help = false;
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
    std::string name = arg, value;
    const std::size_t equals = arg.find('=');
    const bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (name != "--options" && name != "--max-len" && name != "--encoding")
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
    const std::optional<std::int32_t> number = ParseInt32(value);
    if (!number)
      return name + " needs a 32-bit integer, not '" + value + "'";
    (name == "--options" ? settings.options : settings.maxLen) = number;
  }
  if (settings.maxLen && !settings.options)
    return "--max-len needs --options: the initials code has no limit";
  return {};
}

std::string Code(const Settings& settings, std::string_view gbk) {
  if (!settings.options)
    return ConvertToInitials(gbk);
  return GetPinyinCode(
      gbk, *settings.options,
      settings.maxLen.value_or(std::numeric_limits<std::int32_t>::max()));
}

// Codes one text in the chosen encoding; reports invalid UTF-8 as found in
// that text ("line 3", "argument 2") and returns nullopt.
std::optional<std::string> CodeText(const Settings& settings,
                                    std::string_view text,
                                    std::string_view kind, std::uint64_t number,
                                    std::ostream& err) {
  if (settings.gbk)
    return Code(settings, text);
  const std::optional<std::string> gbk = GbkFromUtf8(text);
  if (!gbk) {
    err << "pinyincode: " << kind << ' ' << number << ": invalid UTF-8 at byte "
        << FindInvalidUtf8(text) + 1 << ", left out\n";
    return std::nullopt;
  }
  return Utf8FromGbk(Code(settings, *gbk));
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in,
           std::ostream& out, std::ostream& err) {
  Settings settings;
  if (const std::string error = ParseArgs(args, settings); !error.empty()) {
    err << "pinyincode: " << error << " (see pinyincode --help)\n";
    return 2;
  }
  if (settings.help) {
    out << kUsage << kHelp;
    return out.flush() ? 0 : 1;
  }

  int status = 0;
  const auto writeFailed = [&] {
    err << "pinyincode: cannot write the output\n";
    return 1;
  };
  if (!settings.texts.empty()) {
    for (std::size_t i = 0; i < settings.texts.size(); ++i) {
      const std::optional<std::string> code =
          CodeText(settings, settings.texts[i], "argument", i + 1, err);
      if (!code) {
        status = 1;
        continue;
      }
      if (!(out << *code << '\n'))
        return writeFailed();
    }
    return out.flush() ? status : writeFailed();
  }

  std::string line;
  for (std::uint64_t number = 1; std::getline(in, line); ++number) {
    // getline stops at end of input without an LF only on a last line.
    std::string_view end = in.eof() ? "" : "\n";
    std::string_view text = line;
    if (!end.empty() && text.ends_with('\r')) {
      text.remove_suffix(1);
      end = "\r\n";
    }
    const std::optional<std::string> code =
        CodeText(settings, text, "line", number, err);
    if (!code) {
      status = 1;
      continue;
    }
    if (!(out << *code << end))
      return writeFailed();
  }
  if (in.bad()) {
    err << "pinyincode: cannot read the input\n";
    status = 1;
  }
  return out.flush() ? status : writeFailed();
}

} // namespace qorvane
