#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qorvane::test {

/// The places NameWithPairAt has: the eight of a name of eight pairs, and
/// the pair alone.
inline constexpr std::size_t kNamePlaces = 9;

/// A name of eight pairs, 张 and 丂 (the first pair) in turn, with pair
/// at place; for place 8, the pair alone.
inline std::string NameWithPairAt(std::string_view pair, std::size_t place) {
  if (place == 8)
    return std::string(pair);
  std::string name;
  for (std::size_t i = 0; i < 8; ++i)
    name += i == place ? pair : i % 2 ? "\x81\x40" : "\xD5\xC5";
  return name;
}

} // namespace qorvane::test
