// The code page boundary. Any bytes taken as GBK come out as valid UTF-8,
// every byte accounted for. Any bytes taken as UTF-8 are refused exactly when
// invalid, and otherwise every character becomes its GBK form or one "?".
#include <qorvane/CodePage936.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Code points of valid UTF-8.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string points;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
      point = point << 6 | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    points += point;
    pos += length;
  }
  return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string fromGbk = Utf8FromGbk(bytes);
  if (FindInvalidUtf8(fromGbk) != std::string_view::npos)
    std::abort();
  // Each GBK character or stray byte gives one character, so back in GBK
  // nothing is shorter than a character per two bytes.
  const std::optional<std::string> again = GbkFromUtf8(fromGbk);
  if (!again || CodePoints(fromGbk).size() * 2 < bytes.size())
    std::abort();

  const std::optional<std::string> gbk = GbkFromUtf8(bytes);
  if (gbk.has_value() != (FindInvalidUtf8(bytes) == std::string_view::npos))
    std::abort();
  if (!gbk)
    return 0;
  const std::u32string before = CodePoints(bytes);
  const std::u32string after = CodePoints(Utf8FromGbk(*gbk));
  if (before.size() != after.size())
    std::abort();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (after[i] != before[i] && after[i] != U'?')
      std::abort();
  return 0;
}
