#pragma once

// What the start of an input says it is, beside its byte-order mark and
// its validity as UTF-8: a file that is no text at all (a workbook, a PDF,
// an image, a program), text in an encoding of East Asia that the command
// does not code (Big5, Shift-JIS, EUC-KR), or GBK that happens to be valid
// UTF-8. Written here rather than taken from libuchardet, which Debian
// builds neither for Windows nor for WebAssembly, so that pinyincode.exe
// and the web page answer as the Linux command does; and the questions are
// narrower than uchardet's: which of GBK and a few neighbours, by rows of
// their tables, whose layouts are fixed.

#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// What kind of file the start of the input is, when it is no text: a
/// phrase such as "a zip archive (an Excel workbook, .xlsx, or another
/// Office file)", with what to do instead; nullopt for text. A NUL byte
/// makes the input no text unless nulIsText: in UTF-16, and in GBK asked
/// for by name, which passes every byte but LF as it is.
struct NotText {
  std::string what; ///< what the file is
  std::string hint; ///< what to do instead
};
std::optional<NotText> FindNotText(std::string_view start, bool nulIsText);

/// An encoding that the command does not code, as the input's start reads
/// best in it.
struct ForeignEncoding {
  std::string_view name;      ///< as people call it: "Big5"
  std::string_view iconvName; ///< as iconv calls it: "BIG5"
  int codePage;               ///< Windows' code page: 950
  std::string_view language;  ///< "traditional Chinese (Taiwan, Hong Kong)"
};

/// The foreign encoding that start, which is not UTF-8, reads as far better
/// than as GBK, or nullopt when GBK reads as well: GBK Chinese text is
/// nearly all GB 2312 hanzi and punctuation, and Big5 and Shift-JIS text
/// read as GBK is not; EUC-KR's hangul sit where GB 2312's hanzi do, but
/// only in its rows 0xB0 to 0xC8, which hold less than three fifths of the
/// hanzi of Chinese text.
std::optional<ForeignEncoding> FindForeignEncoding(std::string_view start);

/// Whether start, valid UTF-8, is GBK more likely: its UTF-8 holds no
/// character past U+07FF (no hanzi, only Latin, Greek, Cyrillic and the
/// like), and its bytes read as GBK are all GB 2312 hanzi and punctuation,
/// two or more of them side by side somewhere (小谢 in GBK reads as UTF-8
/// "Сл"; café in UTF-8 as GBK "caf茅", which stands alone).
bool ReadsBetterAsGbk(std::string_view start);

/// Whether text reads as GBK Chinese: every pair well formed, and mostly
/// GB 2312 hanzi and punctuation; for naming a line of a UTF-8 file that
/// is GBK.
bool ReadsAsGbk(std::string_view text);

/// Whether a line of a GBK file is UTF-8 (pasted from another export):
/// valid UTF-8 with a character past U+07FF, a hanzi's three bytes.
bool LooksLikeUtf8Line(std::string_view line);

} // namespace qorvane
