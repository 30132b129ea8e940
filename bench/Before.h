#pragma once

// The library of an earlier commit, built into the benchmark under another
// namespace (see QORVANE_BENCH_BEFORE in CMakeLists.txt), so that before and
// after are timed in one run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace before {

bool Available();
std::string ConvertToInitials(std::string_view text);
std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen);
std::optional<std::string> GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);

} // namespace before
