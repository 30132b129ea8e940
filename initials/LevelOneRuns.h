#pragma once

// The runs of GB 2312 level 1 as constants, so that the tables built from
// them (the letter of each code of the span, Convert's rows) are built at
// compile time; InitialRanges is this list.

#include <qorvane/InitialRanges.h>

#include <array>
#include <cstdint>

namespace qorvane::detail {

inline constexpr std::array<InitialRange, 23> kLevelOneRuns = {{
    {0xB0A1, 0xB0C4, 'A'}, // 啊 .. 澳
    {0xB0C5, 0xB2C0, 'B'}, // 芭 .. 怖
    {0xB2C1, 0xB4ED, 'C'}, // 擦 .. 错
    {0xB4EE, 0xB6E9, 'D'}, // 搭 .. 堕
    {0xB6EA, 0xB7A1, 'E'}, // 蛾 .. 贰
    {0xB7A2, 0xB8C0, 'F'}, // 发 .. 咐
    {0xB8C1, 0xB9FD, 'G'}, // 噶 .. 过
    {0xB9FE, 0xBBF6, 'H'}, // 哈 .. 祸
    {0xBBF7, 0xBFA5, 'J'}, // 击 .. 骏
    {0xBFA6, 0xC0AB, 'K'}, // 喀 .. 阔
    {0xC0AC, 0xC2E7, 'L'}, // 垃 .. 络
    {0xC2E8, 0xC4C2, 'M'}, // 妈 .. 穆
    {0xC4C3, 0xC5B5, 'N'}, // 拿 .. 诺
    {0xC5B6, 0xC5BD, 'O'}, // 哦 .. 沤
    {0xC5BE, 0xC6D9, 'P'}, // 啪 .. 瀑
    {0xC6DA, 0xC8BA, 'Q'}, // 期 .. 群
    {0xC8BB, 0xC8F5, 'R'}, // 然 .. 弱
    {0xC8F6, 0xCBF9, 'S'}, // 撒 .. 所
    {0xCBFA, 0xCDD9, 'T'}, // 塌 .. 唾
    {0xCDDA, 0xCEF3, 'W'}, // 挖 .. 误
    {0xCEF4, 0xD188, 'X'}, // 昔 .. 玄 (0xD0FE)
    {0xD1B9, 0xD4D0, 'Y'}, // 压 .. 孕
    {0xD4D1, 0xD7F9, 'Z'}, // 匝 .. 座
}};

inline constexpr std::uint16_t kSpanFirst = 0xB0A1, kSpanLast = 0xD7F9;

// The runs flattened into one letter per code of their span, so that a
// lookup is one index instead of a search.
constexpr std::array<char, kSpanLast - kSpanFirst + 1> BuildSpanLetters() {
  std::array<char, kSpanLast - kSpanFirst + 1> letters{};
  letters.fill(kBlank);
  for (const InitialRange& range : kLevelOneRuns)
    for (unsigned code = range.first; code <= range.last; ++code)
      letters[code - kSpanFirst] = range.letter;
  return letters;
}

inline constexpr std::array<char, kSpanLast - kSpanFirst + 1> kSpanLetters =
    BuildSpanLetters();

constexpr char SpanLetter(unsigned code) {
  if (code < kSpanFirst || code > kSpanLast)
    return kBlank;
  return kSpanLetters[code - kSpanFirst];
}

} // namespace qorvane::detail
