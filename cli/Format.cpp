/*
 * Format builds text from a pattern by putting the next argument in place of each "%s"; a mark
 * with no argument left is dropped.
 */
#include "cli/Messages.h"

namespace qorvane {

std::string Format(std::string_view pattern,
                   std::initializer_list<std::string_view> args) {
  std::string text;
  auto arg = args.begin();
  for (std::size_t pos = 0; pos < pattern.size();) {
    const std::size_t mark = pattern.find("%s", pos);
    // When no mark is found, mark is npos and substr stops at the end, so this takes the whole
    // rest of the pattern.
    text += pattern.substr(pos, mark - pos);
    if (mark == std::string_view::npos)
      break;
    if (arg != args.end())
      text += *arg++;
    pos = mark + 2;
  }
  return text;
}

} // namespace qorvane
