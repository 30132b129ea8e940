#pragma once

// Code points one at a time, for the table generator and the coders that
// take UTF-8 without the GBK text between: the library's callers need only
// the text conversions of <qorvane/CodePage936.h>.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// The character that code page 936 gives the two-byte code (lead, trail),
/// or 0 where it leaves the code unassigned.
char32_t GbkPairCharacter(unsigned lead, unsigned trail);

/// The GBK code of each BMP character as GbkFromUtf8 writes it, by code
/// point: a one-byte code below 0x100, "?" where code page 936 lacks the
/// character. 0x10000 entries.
const std::uint16_t* GbkCodesOfBmp();

/// The code points of UTF-8 text, or nullopt when it is not valid UTF-8.
std::optional<std::u32string> CodePointsFromUtf8(std::string_view utf8);

/// The UTF-8 form of one character.
std::string Utf8FromCodePoint(char32_t ch);

} // namespace qorvane
