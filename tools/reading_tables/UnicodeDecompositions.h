#pragma once

// The canonical equivalents of the CJK compatibility ideographs, from
// Unicode's UnicodeData.txt: GBK holds a few of them (郎 at 0xFD9C is
// U+F92C, whose equivalent is U+90CE), and Unihan gives them no reading of
// their own.

#include <optional>
#include <string>
#include <unordered_map>

namespace qorvane {

/// Each CJK compatibility ideograph whose decomposition is one unified
/// ideograph, mapped to it. nullopt, with the fault reported, when the file
/// cannot be read or a line of it is malformed.
std::optional<std::unordered_map<char32_t, char32_t>>
ReadCompatibilityIdeographs(const std::string& path);

} // namespace qorvane
