#include "TextCode.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

namespace qorvane {

void AppendGbkCode(const CodeSettings& settings, std::string_view gbk,
                   std::string& code) {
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

} // namespace qorvane
