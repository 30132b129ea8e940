// Text initials on any bytes: one byte for each character of the splitting
// rule, and that byte is the character's own initial.
#include "GbkChar.h"
#include <qorvane/InitialRanges.h>
#include <qorvane/TextInitials.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string initials = GetTextInitials(text);
  std::size_t k = 0;
  for (std::size_t pos = 0; pos < text.size(); ++k) {
    const std::size_t length = GbkCharLength(text, pos);
    if (k >= initials.size())
      std::abort();
    const auto c = static_cast<unsigned char>(text[pos]);
    const char expected = length == 2 ? GetCharInitial(text.substr(pos, 2))
                          : c < 0x80  ? text[pos]
                                      : kBlank;
    if (initials[k] != expected)
      std::abort();
    pos += length;
  }
  if (k != initials.size())
    std::abort();
  return 0;
}
