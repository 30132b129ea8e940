// The reading modes on any bytes: the first byte picks the mode, the next
// four the options and limit of the pinyin code, the rest is the text.
// Properties: a text without hanzi is coded exactly as in the legacy code;
// an initials code holds a byte for each character but the legacy code's
// numerals, and no more bytes than the text; a cut pinyin code is the start
// of the uncut one; kAll lists at most 16 codes, the legacy code first;
// the phrase and names codes are the same on every code path as the walk
// a character at a time that a user's dictionary takes.
#include "ContextInitials.h"

#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>

#include "CellTable.h"
#include "GbkChar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace qorvane;
  if (size < 5)
    return 0;
  const auto mode = static_cast<ReadingMode>(data[0] % 4);
  const std::int32_t options = data[1] % 8;
  const std::int32_t maxLen = data[2] % 32 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 5),
                              size - 5);
  constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

  const std::string initials = ConvertToInitials(text, mode);
  const std::string whole = GetPinyinCode(text, options, kNoLimit, mode);
  const std::string cut = GetPinyinCode(text, options, maxLen, mode);
  const std::string legacy = ConvertToInitials(text);

  bool hasHanzi = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    if (length == 2) {
      const auto lead = static_cast<unsigned char>(text[pos]);
      const auto trail = static_cast<unsigned char>(text[pos + 1]);
      hasHanzi = hasHanzi ||
                 (HasCell(lead, trail) && CellTable[CellIndex(lead, trail)]);
    }
    pos += length;
  }
  if (!hasHanzi &&
      (initials != legacy || whole != GetPinyinCode(text, options, kNoLimit)))
    std::abort();
  if (mode == ReadingMode::kPhrases || mode == ReadingMode::kNames) {
    static const UserDictionary empty = [] {
      DictionaryError error;
      return *ParseUserDictionary("", DictionaryEncoding::kUtf8, error);
    }();
    if (ConvertToInitials(text, mode, &empty) != initials)
      std::abort();
    for (CodePath path :
         {CodePath::kScalar, CodePath::kBlocks, CodePath::kWideBlocks}) {
      std::string code;
      if (PathSupported(path))
        AppendContextInitialsOn(path, text, mode, code);
      if (PathSupported(path) && code != initials)
        std::abort();
    }
  }
  if (mode == ReadingMode::kAll) {
    if (initials.compare(0, legacy.size(), legacy) != 0 ||
        (initials.size() > legacy.size() && initials[legacy.size()] != ','))
      std::abort();
    if (legacy.find(',') == std::string::npos &&
        std::count(initials.begin(), initials.end(), ',') >=
            std::ptrdiff_t(kMaxReadingCodes))
      std::abort();
    return 0;
  }
  if (initials.size() > text.size() || cut.size() > std::size_t(maxLen) ||
      whole.compare(0, cut.size(), cut) != 0 ||
      cut.size() != std::min<std::size_t>(whole.size(), maxLen))
    std::abort();
  return 0;
}
