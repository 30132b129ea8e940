#pragma once

// The initials code of the window's "转换": ConvertToInitials and
// AppendInitials on GBK text, and AppendInitialsOfUtf8, the same code of
// UTF-8 text in one pass. The legacy code, which stored codes rely on;
// <qorvane/Readings.h> has the same calls in the reading modes.

#include <qorvane/Export.h>

#include <string>
#include <string_view>

namespace qorvane {

/// The initials code of GBK text, a code for each character on its own: the
/// InitialRanges letter of a two-byte character that a run contains; a
/// one-byte character as typed, spaces and lower case included; for any
/// other two-byte character what GetPinyinCode with pcKeepAll gives for it
/// (a hanzi's initial, a numeral's digits, a full-width form's ASCII form,
/// nothing for a character without a reading). There is no length limit.
QORVANE_API std::string ConvertToInitials(std::string_view text);

/// Appends ConvertToInitials(text) to code; for callers that code many texts
/// into one reused buffer.
QORVANE_API void AppendInitials(std::string_view text, std::string& code);

/// Appends to code the initials of UTF-8 text, in UTF-8: the same bytes as
/// Utf8FromGbk(ConvertToInitials(*GbkFromUtf8(utf8))), in one pass without
/// the GBK text between. Returns false, and appends nothing, when utf8 is
/// not valid UTF-8 (FindInvalidUtf8 tells where).
QORVANE_API bool AppendInitialsOfUtf8(std::string_view utf8, std::string& code);

} // namespace qorvane
