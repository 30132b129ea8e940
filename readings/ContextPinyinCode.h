#pragma once

// The pinyin code (GetPinyinCode's, by reading in context) of the phrase
// and names modes.

#include "readings/UserPhrases.h"

#include <qorvane/Readings.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvane {

/// Appends the pinyin code of text in kPhrases or kNames to code, at most
/// maxLen bytes of it; user may be null.
void AppendContextPinyinCode(std::string_view text, std::int32_t options,
                             std::size_t maxLen, ReadingMode mode,
                             const UserPhrases* user, std::string& code);

} // namespace qorvane
