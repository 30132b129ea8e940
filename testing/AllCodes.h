#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvane::test {

// The codes of a list that the every-readings mode gives, split at its
// commas: for a text without a comma, each comma ends a code.
inline std::vector<std::string> AllCodes(std::string_view list) {
  std::vector<std::string> codes;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    codes.emplace_back(list.substr(start, comma - start));
    if (comma == std::string_view::npos)
      return codes;
    start = comma + 1;
  }
}

} // namespace qorvane::test
