#pragma once

#include <string>
#include <string_view>

namespace qorvane {

/// The GBK form of what a box shows (UTF-16), as the logic reads it, made
/// with the library's code page 936 tables whatever the system's code page.
/// A character that code page 936 lacks (an emoji, a hangul syllable, a
/// lone surrogate) becomes "?".
std::string GbkFromWide(std::wstring_view text);

/// UTF-8 text (the window's stored captions) as UTF-16; what is no valid
/// UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

/// GBK text as a box shows it; what is no valid GBK shows as U+FFFD.
std::wstring WideFromGbk(std::string_view gbk);

} // namespace qorvane
