#pragma once

// The conversions between UTF-8 and GBK (code page 936) that every
// front-end uses at its boundary: GbkFromUtf8 and AppendGbkFromUtf8 (with
// FindInvalidUtf8 to tell where bad UTF-8 lies), Utf8FromGbk and
// AppendUtf8FromGbk. The code page is compiled in; nothing is asked of
// the system's iconv.

#include <qorvane/Export.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// The GBK (code page 936) form of UTF-8 text. A character that code page
/// 936 lacks (an emoji, a hangul syllable) becomes "?". Returns nullopt when
/// utf8 is not valid UTF-8; FindInvalidUtf8 then tells where.
QORVANE_API std::optional<std::string> GbkFromUtf8(std::string_view utf8);

/// The offset of the first byte of utf8 that does not begin a valid UTF-8
/// sequence (overlong forms, surrogates and values above U+10FFFF included),
/// or std::string_view::npos when utf8 is valid.
QORVANE_API std::size_t FindInvalidUtf8(std::string_view utf8);

/// The UTF-8 form of GBK text. What is no valid GBK character becomes one
/// U+FFFD, so nothing is dropped: a pair that code page 936 leaves
/// unassigned, and a byte that cannot start a character (0xFF, a lead byte
/// without a trail byte).
QORVANE_API std::string Utf8FromGbk(std::string_view gbk);

/// Appends the GBK form of utf8 to gbk, as GbkFromUtf8 gives it, and
/// returns true; when utf8 is not valid UTF-8, returns false and leaves gbk
/// as it was.
QORVANE_API bool AppendGbkFromUtf8(std::string_view utf8, std::string& gbk);

/// Appends Utf8FromGbk(gbk) to utf8.
QORVANE_API void AppendUtf8FromGbk(std::string_view gbk, std::string& utf8);

} // namespace qorvane
