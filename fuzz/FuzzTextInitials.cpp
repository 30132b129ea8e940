// Text initials on any bytes: one byte for each character of the splitting
// rule, and that byte is the character's initial as the run table gives it,
// read here by a plain search of the runs.
#include "pinyin/GbkChar.h"
#include <qorvane/InitialRanges.h>
#include <qorvane/TextInitials.h>

#include <cstdint>
#include <cstdlib>

namespace {

char RunLetter(unsigned code) {
  for (const qorvane::InitialRange& range : qorvane::InitialRanges)
    if (code >= range.first && code <= range.last)
      return range.letter;
  return qorvane::kBlank;
}

} // namespace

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
    const auto d = length == 2 ? static_cast<unsigned char>(text[pos + 1]) : 0;
    const char expected = length == 2 ? RunLetter(c << 8 | d)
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
