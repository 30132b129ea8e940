#pragma once

// The initials code of the phrase and names modes. Without a user's
// dictionary, the common case, the code loops make it with the phrase rule
// and matcher; with one, the reading walk does.

#include "pinyin/CodeLoops.h"
#include "readings/UserPhrases.h"

#include <qorvane/Readings.h>

#include <string>
#include <string_view>

namespace qorvane {

/// Appends the initials code of text in kPhrases or kNames to code, on
/// path; user may be null.
void AppendContextInitials(CodePath path, std::string_view text,
                           ReadingMode mode, const UserPhrases* user,
                           std::string& code);

/// AppendInitials(text, mode, code) for kPhrases or kNames, without a
/// user's dictionary, on path: for the tests and benchmarks that set the
/// paths side by side.
void AppendContextInitialsOn(CodePath path, std::string_view text,
                             ReadingMode mode, std::string& code);

} // namespace qorvane
