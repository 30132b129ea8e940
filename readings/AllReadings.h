#pragma once

// The every-reading mode (kAll): the codes of a text by each combination
// of its hanzi's readings, the one in context first.

#include "readings/UserPhrases.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvane {

/// Appends the initials codes of kAll, comma-joined, to code: the legacy
/// code first, then at most kMaxReadingCodes in all; user may be null.
void AppendAllInitials(std::string_view text, const UserPhrases* user,
                       std::string& code);

/// The same for the pinyin code with options, each at most maxLen bytes.
void AppendAllPinyinCodes(std::string_view text, std::int32_t options,
                          std::int32_t maxLen, const UserPhrases* user,
                          std::string& code);

} // namespace qorvane
