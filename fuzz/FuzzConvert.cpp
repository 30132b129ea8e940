// Convert on any bytes: the code of a text is the code of its characters,
// each on its own, and never longer than the text. The same bytes taken as
// UTF-8 are coded in one pass exactly as through GBK, and refused exactly
// when GbkFromUtf8 refuses them.
#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include "pinyin/GbkChar.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string code = ConvertToInitials(text);
  std::string joined;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    joined += ConvertToInitials(text.substr(pos, length));
    pos += length;
  }
  if (code != joined || code.size() > text.size())
    std::abort();

  std::string onePass = "x";
  const bool valid = AppendInitialsOfUtf8(text, onePass);
  const std::optional<std::string> gbk = GbkFromUtf8(text);
  if (valid != gbk.has_value() || (!valid && onePass != "x"))
    std::abort();
  if (valid && onePass != "x" + Utf8FromGbk(ConvertToInitials(*gbk)))
    std::abort();
  return 0;
}
