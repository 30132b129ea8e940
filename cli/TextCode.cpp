#include "cli/TextCode.h"

#include "cli/Encoding.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

namespace qorvane {

void AppendGbkCode(const CodeSettings& settings, std::string_view gbk,
                   std::string& code) {
  std::string fromFourByte;
  if (settings.fourByte && HasFourByteSequence(gbk)) {
    AppendGbkFromGb18030(gbk, fromFourByte);
    gbk = fromFourByte;
  }
  if (settings.options)
    AppendPinyinCode(gbk, *settings.options, settings.maxLen, settings.readings,
                     code, settings.dictionary);
  else
    AppendInitials(gbk, settings.readings, code, settings.dictionary);
}

bool AppendTextCode(const CodeSettings& settings, std::string_view text,
                    std::string& code, std::string& gbk, std::string& gbkCode) {
  if (settings.gbk) {
    AppendGbkCode(settings, text, code);
    return true;
  }
  if (!CodesLineByLine(settings)) // the initials, in one pass
    return AppendInitialsOfUtf8(text, code);
  gbk.clear();
  if (!AppendGbkFromUtf8(text, gbk))
    return false;
  gbkCode.clear();
  AppendGbkCode(settings, gbk, gbkCode);
  AppendUtf8FromGbk(gbkCode, code);
  return true;
}

std::string DecodeError(const CodeSettings& settings, std::uint64_t byte) {
  // Reading UTF-16 leaves no byte that is not UTF-8 but for an unpaired
  // surrogate or an odd last byte; its place in the UTF-8 would mislead.
  if (settings.fromUtf16)
    return "not valid UTF-16 (an unpaired surrogate or an odd last byte)";
  return "invalid UTF-8 at byte " + std::to_string(byte);
}

} // namespace qorvane
