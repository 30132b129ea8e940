// Messages from the catalogue compiled into the program, for Windows,
// where Debian builds no libintl: MessageCatalog.inc is made at build time
// from cli/po/zh_CN.po by po_to_table.py.
#include "cli/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qorvane {
namespace {

struct Translation {
  std::string_view english, chinese;
};

constexpr Translation kChinese[] = {
#include "MessageCatalog.inc"
};

bool chinese = false;

// Whether a language name of LANGUAGE's kind (zh_CN:en, zh-TW) is Chinese.
bool IsChineseName(std::string_view name) {
  return name.starts_with("zh");
}

} // namespace

void StartMessages() {
  const char* language = std::getenv("LANGUAGE");
  if (language && *language) {
    chinese = IsChineseName(language);
    return;
  }
#ifdef _WIN32
  chinese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
#endif
}

std::string Tr(std::string_view english) {
  if (!chinese)
    return std::string(english);
  for (const Translation& t : kChinese)
    if (t.english == english)
      return std::string(t.chinese.empty() ? english : t.chinese);
  return std::string(english);
}

} // namespace qorvane
