#include "tools/reading_tables/GbkHanzi.h"

#include "codepage/Cp936Characters.h"
#include "pinyin/CellTable.h"

#include <qorvane/CodePage936.h>

namespace qorvane {
namespace {

// The CJK ideographs of the BMP: the extension A, the unified block and the
// compatibility block. A hanzi that the cell table leaves without a reading
// (佛 and 给, which the legacy syllables lack) takes one from the sources.
bool IsIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

} // namespace

std::optional<std::vector<unsigned>> HanziCodes(std::string_view utf8) {
  const std::optional<std::string> gbk = GbkFromUtf8(utf8);
  const std::optional<std::u32string> points = CodePointsFromUtf8(utf8);
  if (!gbk || !points || gbk->size() != 2 * points->size())
    return std::nullopt;
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < gbk->size(); i += 2) {
    const unsigned lead = static_cast<unsigned char>((*gbk)[i]);
    const unsigned trail = static_cast<unsigned char>((*gbk)[i + 1]);
    if (!HasCell(lead, trail) ||
        GbkPairCharacter(lead, trail) != (*points)[i / 2] ||
        (CellTable[CellIndex(lead, trail)] == 0 &&
         !IsIdeograph((*points)[i / 2])))
      return std::nullopt;
    codes.push_back(lead << 8 | trail);
  }
  return codes;
}

std::string GbkOf(const std::vector<unsigned>& codes) {
  std::string gbk;
  for (unsigned code : codes) {
    gbk += static_cast<char>(code >> 8);
    gbk += static_cast<char>(code & 0xFF);
  }
  return gbk;
}

} // namespace qorvane
