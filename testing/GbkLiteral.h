#pragma once

#include <qorvane/CodePage936.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace qorvane::test {

// Test texts are written in UTF-8 and turned into GBK, so that a table of
// cases reads as Chinese; bytes outside GBK are written as escapes.
inline std::string Gbk(std::string_view utf8) {
  std::optional<std::string> gbk = GbkFromUtf8(utf8);
  if (!gbk)
    throw std::invalid_argument("test text is not UTF-8");
  return *gbk;
}

inline std::string Repeat(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i)
    result += text;
  return result;
}

} // namespace qorvane::test
