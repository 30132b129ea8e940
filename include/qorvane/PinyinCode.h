#pragma once

// The pinyin code of GBK text: GetPinyinCode and AppendPinyinCode give each
// character's initial or whole syllable (pcFullSyllable), with "?" for a
// hanzi without a reading (pcMarkUnknown) and every other character kept
// (pcKeepAll), cut to a length. The legacy code, which stored codes rely
// on; <qorvane/Readings.h> has the same call in the reading modes.

#include <qorvane/Export.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qorvane {

/// Option bits of GetPinyinCode, combined with bitwise or.
inline constexpr std::int32_t pcFullSyllable =
    1; ///< whole syllables, not initials
inline constexpr std::int32_t pcMarkUnknown =
    2; ///< "?" for a character without a reading
inline constexpr std::int32_t pcKeepAll =
    4; ///< keep one-byte and full-width punctuation

/// The pinyin code of GBK text: for each hanzi the upper-case initial of its
/// reading (its whole syllable with pcFullSyllable), ASCII letters and digits
/// upper-cased, numerals of row 0xA2 as digits, Greek letters of row 0xA6
/// transliterated, full-width forms of row 0xA3 as their ASCII form; other
/// characters are dropped, or kept or marked as the options say.
///
/// The result is cut to its first maxLen bytes, which may fall inside a
/// syllable. A negative options or a maxLen of 0 or less gives the empty
/// result; option bits above pcKeepAll have no effect.
QORVANE_API std::string
GetPinyinCode(std::string_view text, std::int32_t options, std::int32_t maxLen);

/// Appends the pinyin code of text, as GetPinyinCode gives it, to code;
/// for callers that code many texts into one reused buffer.
QORVANE_API void AppendPinyinCode(std::string_view text, std::int32_t options,
                                  std::int32_t maxLen, std::string& code);

} // namespace qorvane
