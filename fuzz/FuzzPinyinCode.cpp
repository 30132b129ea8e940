// The coder on any bytes, options and limit: the result is at most maxLen
// bytes and is the start of the result without a limit.
#include <qorvane/PinyinCode.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 8)
    return 0;
  std::int32_t options, maxLen;
  std::memcpy(&options, data, 4);
  std::memcpy(&maxLen, data + 4, 4);
  // Small limits are where cuts inside syllables happen.
  if (maxLen > 0 && (maxLen & 0x40000000) == 0)
    maxLen %= 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 8),
                              size - 8);
  using namespace qorvane;
  const std::string code = GetPinyinCode(text, options, maxLen);
  const std::string whole =
      GetPinyinCode(text, options, std::numeric_limits<std::int32_t>::max());
  if (options < 0 || maxLen <= 0) {
    if (!code.empty() || (options < 0 && !whole.empty()))
      std::abort();
    return 0;
  }
  if (code.size() > static_cast<std::size_t>(maxLen) ||
      whole.compare(0, code.size(), code) != 0 ||
      code.size() != std::min<std::size_t>(whole.size(), maxLen))
    std::abort();
  // Bits above pcKeepAll change nothing.
  if (GetPinyinCode(text, options & 7, maxLen) != code)
    std::abort();
  return 0;
}
