// Compiled with -Dqorvane=qorvane_before against the earlier tree's headers
// when QORVANE_BENCH_BEFORE names one; otherwise there is nothing to time.
#include "bench/Before.h"

#ifdef QORVANE_BENCH_HAVE_BEFORE
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

namespace before {

bool Available() { return true; }
std::string ConvertToInitials(std::string_view text) {
  return qorvane::ConvertToInitials(text);
}
std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen) {
  return qorvane::GetPinyinCode(text, options, maxLen);
}
std::optional<std::string> GbkFromUtf8(std::string_view utf8) {
  return qorvane::GbkFromUtf8(utf8);
}
std::string Utf8FromGbk(std::string_view gbk) {
  return qorvane::Utf8FromGbk(gbk);
}

} // namespace before
#else
namespace before {

bool Available() { return false; }
std::string ConvertToInitials(std::string_view) { return {}; }
std::string GetPinyinCode(std::string_view, std::int32_t, std::int32_t) {
  return {};
}
std::optional<std::string> GbkFromUtf8(std::string_view) { return {}; }
std::string Utf8FromGbk(std::string_view) { return {}; }

} // namespace before
#endif
