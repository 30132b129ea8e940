#pragma once

#include "pinyin/CellTable.h"
#include "pinyin/RowTables.h"
#include "pinyin/SyllableTable.h"
#include <qorvane/PinyinCode.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qorvane {

/// The greatest number of bytes that one two-byte character adds.
inline constexpr std::size_t kMaxPairCodeLength = 6;

namespace detail {

constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

constexpr char* PutUpper(std::string_view piece, char* out) {
  for (char c : piece)
    *out++ = ToUpper(c);
  return out;
}

constexpr char* PutUnknown(std::int32_t options, char* out) {
  if (options & pcMarkUnknown)
    *out++ = '?';
  return out;
}

/// PutPairCode on the given cell table, so that the per-pair tables can be
/// derived from the rule at compile time.
template <class Cells>
constexpr char* PutPairCodeOn(const Cells& cells, unsigned char lead,
                              unsigned char trail, std::int32_t options,
                              char* out) {
  switch (lead) {
  case 0xA3: {
    // Full-width forms sit 0x80 above their ASCII forms; the byte is kept
    // as it is, so a full-width small letter stays small. Trail 0xFF gives
    // 0x7F under pcKeepAll, like any other trail of the row.
    const auto ascii = static_cast<unsigned char>(trail - 0x80);
    if ((options & pcKeepAll) || IsAsciiAlnum(ascii))
      *out++ = static_cast<char>(ascii);
    return out;
  }
  case 0xA2:
    if (trail >= 0xA1 && trail <= 0xFE) {
      const std::string_view digits = NumberRowText(trail);
      for (char c : digits)
        *out++ = c;
      return out;
    }
    return PutUnknown(options, out);
  case 0xA6: {
    const std::string_view greek = GreekRowText(trail);
    return greek.empty() ? PutUnknown(options, out) : PutUpper(greek, out);
  }
  default:
    break;
  }
  const unsigned syllable =
      HasCell(lead, trail) ? cells[CellIndex(lead, trail)] : 0;
  if (syllable == 0)
    return PutUnknown(options, out);
  const std::string_view text = SyllableText(syllable);
  if (options & pcFullSyllable)
    return PutUpper(text, out);
  *out++ = ToUpper(text[0]);
  return out;
}

} // namespace detail

/// Writes the code of the two-byte character (lead, trail) under options to
/// out, which has room for kMaxPairCodeLength bytes, and returns the end of
/// what it wrote. This is the rule for one pair, off the tables; the coders'
/// loops take their common cases from tables derived from it.
char* PutPairCode(unsigned char lead, unsigned char trail, std::int32_t options,
                  char* out);

} // namespace qorvane
