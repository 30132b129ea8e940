#pragma once

// The initials code of the phrase and names modes on a given code path,
// for the tests and benchmarks that set the paths side by side.

#include "pinyin/CodeLoops.h"

#include <qorvane/Readings.h>

#include <string>
#include <string_view>

namespace qorvane {

/// AppendInitials(text, mode, code) for kPhrases or kNames, without a
/// user's dictionary, on path.
void AppendContextInitialsOn(CodePath path, std::string_view text,
                             ReadingMode mode, std::string& code);

} // namespace qorvane
