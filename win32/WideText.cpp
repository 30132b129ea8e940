#include "win32/WideText.h"

#include <qorvane/CodePage936.h>

#include <windows.h>

namespace qorvane {

namespace {

// Between UTF-16 and UTF-8 Windows' own conversion serves: it does not
// depend on the system's code page, and GBK is left to the library.
std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty())
    return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length,
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty())
    return {};
  const int length = static_cast<int>(utf8.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size);
  return text;
}

} // namespace

std::string GbkFromWide(std::wstring_view text) {
  // A lone surrogate comes out of WideCharToMultiByte as U+FFFD, so the
  // UTF-8 is always valid and GbkFromUtf8 always answers.
  return GbkFromUtf8(Utf8FromWide(text)).value();
}

std::wstring WideFromGbk(std::string_view gbk) {
  return WideFromUtf8(Utf8FromGbk(gbk));
}

} // namespace qorvane
