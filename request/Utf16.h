#pragma once

// UTF-16 for the request's UTF-16 entries: the hosts that hold it (Java,
// JavaScript, Windows) are coded through their UTF-8 form, as the core
// reads UTF-8 in one pass and GBK has no UTF-16 loop of its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace qorvane {

/// Appends the UTF-8 form of utf16 to utf8. A lone surrogate is written as
/// the one byte lone, which is no UTF-8: 0xFF, so that the search counts it
/// as one character that breaks a run. Returns the unit of the first lone
/// surrogate, or npos.
std::size_t AppendUtf8OfUtf16(std::u16string_view utf16, std::string& utf8,
                              char lone = '\xFF');

/// Appends the UTF-16 form of valid UTF-8 to utf16.
void AppendUtf16OfUtf8(std::string_view utf8, std::u16string& utf16);

} // namespace qorvane
