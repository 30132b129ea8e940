#pragma once

// Texts of the sources as the GBK codes that the reading tables hold.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// The GBK code of each character of utf8, or nullopt when one is not a
/// hanzi: a CJK ideograph or a character with a reading in the cell table
/// (the reading modes leave every other character to the legacy code).
std::optional<std::vector<unsigned>> HanziCodes(std::string_view utf8);

/// The bytes of GBK codes.
std::string GbkOf(const std::vector<unsigned>& codes);

} // namespace qorvane
