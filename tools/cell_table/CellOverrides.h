#pragma once

// The hand choices of tools/cell_table/cell_overrides.txt: level-1
// characters filed out of the reading order, and cells pinned to a reading
// or to none.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qorvane {

struct Override {
  unsigned code;
  int syllable; // 0: no reading
  bool outOfOrder;
  int line;
};

/// The overrides by code, each checked against the character that code page
/// 936 gives its code (chars, by cell); nullopt when a line is wrong.
std::optional<std::map<unsigned, Override>>
ReadOverrides(const std::string& path, const std::vector<char32_t>& chars);

} // namespace qorvane
