#pragma once

// The syllables of the reading modes: the legacy table's 405, numbered as
// there, and after them the standard syllables that it lacks, so that no
// hanzi with a reading drops out of a whole-syllable code. The legacy code
// never sees a number above kSyllableCount: its cell table and its bytes
// stay as they are.

#include "pinyin/SyllableTable.h"

#include <array>
#include <string_view>

namespace qorvane {

/// The syllables after the legacy table's, numbered from kSyllableCount + 1
/// in this order (the reading tables refer to them by number): 佛 fo, 给
/// gei, 得 dei, 扽 den, 鞥 eng, 剋 kei, 咯 lo, 嫩 nun, 挼 rua, 欻 chua, 谁
/// shei, 这 zhei, the interjections 嗯 ng, 噷 hm, 哼 hng, 忒 tei, and the
/// Wu word 覅 fiao, which the 现代汉语词典 gives too.
inline constexpr std::array<Syllable, 17> kExtraSyllables = {{
    detail::S("fo"),
    detail::S("gei"),
    detail::S("dei"),
    detail::S("den"),
    detail::S("eng"),
    detail::S("kei"),
    detail::S("lo"),
    detail::S("nun"),
    detail::S("rua"),
    detail::S("chua"),
    detail::S("shei"),
    detail::S("zhei"),
    detail::S("ng"),
    detail::S("hm"),
    detail::S("hng"),
    detail::S("tei"),
    detail::S("fiao"),
}};

inline constexpr unsigned kReadingSyllableCount =
    kSyllableCount + kExtraSyllables.size();

/// Syllable n of the reading modes, 1 to kReadingSyllableCount; "" for 0.
constexpr std::string_view ReadingSyllableText(unsigned n) {
  return n <= kSyllableCount ? SyllableText(n)
         : n <= kReadingSyllableCount
             ? kExtraSyllables[n - kSyllableCount - 1].View()
             : std::string_view();
}

} // namespace qorvane
