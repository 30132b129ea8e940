#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// The encodings that pinyincode reads and writes. GBK and GB18030 are
/// coded as they are; UTF-8 through the code page 936 tables; UTF-16 is
/// turned into UTF-8 on the way in and back on the way out.
enum class Encoding {
  kAuto,    ///< chosen from the first bytes of the input (ChooseEncoding)
  kUtf8,    ///< UTF-8, with or without a byte-order mark
  kGbk,     ///< code page 936, every byte but LF passed as it is
  kGb18030, ///< GBK, and each four-byte sequence one character outside it
  kUtf16,   ///< UTF-16, little-endian unless a byte-order mark says big
};

/// The encoding named (case aside) auto, utf-8 or utf8, gbk, cp936, gb2312
/// (read as GBK, which contains it), gb18030, utf-16 or utf-16le, or
/// utf-16be, which sets bigEndian (a byte-order mark still decides);
/// nullopt for any other name.
std::optional<Encoding> EncodingFromName(std::string_view name,
                                         bool& bigEndian);

/// What the input turned out to be.
struct ChosenEncoding {
  Encoding encoding = Encoding::kUtf8; // never kAuto
  bool bigEndian = false;              // of UTF-16
  bool byteOrderMark = false;          // the input starts with one
};

/// How many bytes ChooseEncoding wants to see: the start of the input up to
/// its first non-ASCII byte and this many after it, unless the input ends
/// first or kMaxChoiceBytes are all ASCII.
inline constexpr std::size_t kChoiceBytes = 4096;
inline constexpr std::size_t kMaxChoiceBytes = std::size_t(1) << 20;

/// Whether start, the first bytes of the input, is enough for
/// ChooseEncoding.
bool IsEnoughToChoose(std::string_view start);

/// The encoding of the input whose first bytes are start: a UTF-8 or UTF-16
/// byte-order mark decides; otherwise UTF-8 when start is valid UTF-8 (a
/// sequence cut at its end aside), or valid but for a few stray bytes (at
/// least two good multi-byte sequences for each bad byte), else GBK read
/// as GB18030, which is GBK where GBK is well formed. ASCII alone is UTF-8.
ChosenEncoding ChooseEncoding(std::string_view start);

/// Whether start holds UTF-8 of more than ASCII, and nothing that is not
/// UTF-8 (a sequence cut at its end aside): text that GBK would misread.
bool LooksLikeUtf8(std::string_view start);

/// Whether GB18030 text holds a four-byte sequence.
bool HasFourByteSequence(std::string_view gb18030);

/// The length of the GB18030 character at gb18030[pos]: 4 for a four-byte
/// sequence, else 1 or 2 as GBK splits it, as AppendGbkFromGb18030 finds
/// them.
std::size_t Gb18030CharLength(std::string_view gb18030, std::size_t pos);

/// Appends GB18030 text to gbk with each four-byte sequence, a character
/// outside GBK, as the byte fourByte: "?" for the coders, the same as UTF-8
/// text gives for a character that code page 936 lacks.
void AppendGbkFromGb18030(std::string_view gb18030, std::string& gbk,
                          char fourByte = '?');

/// Turns UTF-16 into UTF-8 piece by piece: carry holds what a piece left
/// unfinished (an odd byte, a high surrogate), for the next piece. An
/// unpaired surrogate becomes the three bytes UTF-8 would give it, which no
/// UTF-8 check accepts but Utf16FromUtf8 turns back, so that a field passes
/// unchanged; atEnd flushes the carry, an odd last byte as 0xFF.
void AppendUtf8FromUtf16(std::string_view utf16, bool bigEndian, bool atEnd,
                         std::string& carry, std::string& utf8);

/// The reverse: UTF-8 (with the surrogates above) into UTF-16, carry
/// holding a sequence that the piece cut. A byte that is no UTF-8 becomes
/// U+FFFD.
void AppendUtf16FromUtf8(std::string_view utf8, bool bigEndian, bool atEnd,
                         std::string& carry, std::string& utf16);

} // namespace qorvane
