#pragma once

#include <cstddef>
#include <cstdint>

namespace qorvane {

/// The greatest number of bytes that one two-byte character adds.
inline constexpr std::size_t kMaxPairCodeLength = 6;

/// Writes the code of the two-byte character (lead, trail) under options to
/// out, which has room for kMaxPairCodeLength bytes, and returns the end of
/// what it wrote. This is the rule for one pair, off the tables; the coders'
/// loops take their common cases from tables derived from it.
char* PutPairCode(unsigned char lead, unsigned char trail, std::int32_t options,
                  char* out);

} // namespace qorvane
