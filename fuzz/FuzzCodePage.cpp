// The code page boundary. Any bytes taken as GBK come out as valid UTF-8,
// every byte accounted for. Any bytes taken as UTF-8 are refused exactly when
// invalid, and otherwise every character becomes its GBK form or one "?".
#include "codepage/Cp936Characters.h"
#include <qorvane/CodePage936.h>

#include <cstdint>
#include <cstdlib>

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
  if (!again || CodePointsFromUtf8(fromGbk).value().size() * 2 < bytes.size())
    std::abort();

  const std::optional<std::string> gbk = GbkFromUtf8(bytes);
  if (gbk.has_value() != (FindInvalidUtf8(bytes) == std::string_view::npos))
    std::abort();
  if (!gbk)
    return 0;
  const std::u32string before = CodePointsFromUtf8(bytes).value();
  const std::u32string after = CodePointsFromUtf8(Utf8FromGbk(*gbk)).value();
  if (before.size() != after.size())
    std::abort();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (after[i] != before[i] && after[i] != U'?')
      std::abort();
  return 0;
}
