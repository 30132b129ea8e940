#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <qorvane/Readings.h>

namespace qorvane {

/// What pinyincode makes of a text: the initials code, or with options the
/// pinyin code cut to maxLen bytes; in UTF-8 or in GBK.
struct CodeSettings {
  std::optional<std::int32_t> options;
  std::int32_t maxLen = INT32_MAX;
  bool gbk = false;
  ReadingMode readings = ReadingMode::kLegacy;
  const UserDictionary* dictionary = nullptr; // may be null
  bool fourByte = false;  // GBK read as GB18030: see AppendGbkFromGb18030
  bool fromUtf16 = false; // the UTF-8 was read from UTF-16
};

/// Whether each line must be coded on its own: the pinyin code is cut line
/// by line, and a reading mode reads a line as one phrase or name, which a
/// cut anywhere else could split.
inline bool CodesLineByLine(const CodeSettings& settings) {
  return settings.options || settings.readings != ReadingMode::kLegacy;
}

/// Appends the code of GBK text to code; with fourByte, each four-byte
/// GB18030 sequence is coded as "?".
void AppendGbkCode(const CodeSettings& settings, std::string_view gbk,
                   std::string& code);

/// Appends the code of text, in the encoding the settings name, to code,
/// through the core's request, which keeps the thread's scratch for the
/// round trip through GBK. The two last parameters are no longer read:
/// they stay until the callers drop them. Returns false, code unchanged,
/// when UTF-8 text is not valid.
bool AppendTextCode(const CodeSettings& settings, std::string_view text,
                    std::string& code, std::string& gbk, std::string& gbkCode);

/// Why text that AppendTextCode refused is refused, byte being the place
/// of the first bad byte, counted from 1.
std::string DecodeError(const CodeSettings& settings, std::uint64_t byte);

} // namespace qorvane
