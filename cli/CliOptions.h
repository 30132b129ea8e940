#pragma once

// The command's options, each once: its names, the name of its value, its
// help and what it does to the settings. The parser, --help and the
// manual page's list of options are all read from this table.

#include "cli/CliSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// One option of the command line. apply sets what the option asks for in
/// the settings, from its value (empty for an option without one), and
/// returns why the value is refused, or an empty string.
struct CliOption {
  std::string_view shortName; ///< "-i", or empty
  std::string_view longName;  ///< "--input"
  std::string_view value;     ///< the value's name in the help, or empty
  std::string_view help;      ///< what it does, in English, unwrapped
  std::string (*apply)(CliSettings& settings, const std::string& value);
};

/// text as a whole decimal number that fits in 32 bits, or nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text);

/// Every option, in the order that --help and the manual page list them.
std::span<const CliOption> CliOptions();

/// Reads the arguments into settings by the table: "--name value",
/// "--name=value", a short name and its value, "--" before texts that
/// start with "-". Returns why they are refused, or an empty string; the
/// checks of options that do not go together are left to the caller.
std::string ParseCliOptions(const std::vector<std::string>& args,
                            CliSettings& settings);

/// The options part of --help: each option's names and value, and its help
/// wrapped to 80 columns beside them (hanzi two columns wide), each help
/// taken through translate first.
std::string HelpOptionList(std::string (*translate)(std::string_view));

/// The same list in the roff of a manual page: a .TP paragraph per option,
/// the names in bold, the value in italics.
std::string ManOptionList();

} // namespace qorvane
