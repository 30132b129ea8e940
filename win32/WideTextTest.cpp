/*
 * Tests both directions between UTF-16 and GBK through the library's code page 936 tables. Into
 * GBK, any character outside the code page, lone high and low surrogates included, becomes "?".
 * Out of GBK, each byte sequence that is not valid GBK becomes one U+FFFD, for example a lead byte
 * at the end or an unassigned pair.
 */
#include "win32/WideText.h"

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::Gbk;

struct Case {
  std::wstring text;
  std::string gbk;
};

TEST(WideText, GbkFromWide) {
  const Case cases[] = {
      {L"", ""},
      {L"中国abc 123", Gbk("中国abc 123")},
      {L"€", "\x80"},
      {L"😀", "?"},
      {L"한", "?"},
      {L"中😀国", Gbk("中?国")},
      {std::wstring(1, wchar_t(0xD800)), "?"}, // a lone high surrogate
      {L"a" + std::wstring(1, wchar_t(0xDC00)) + L"b", "a?b"},
      {L"中国\r\n北京", Gbk("中国\r\n北京")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GbkFromWide(c.text), c.gbk) << c.gbk;
}

TEST(WideText, WideFromGbk) {
  const std::wstring replacement(1, wchar_t(0xFFFD));
  const Case cases[] = {
      {L"", ""},
      {L"中国abc 123", "\xD6\xD0\xB9\xFA"
                       "abc 123"},
      {L"€", "\x80"},
      {replacement, "\xFF"},
      {L"a" + replacement, "a\xD6"}, // a lead byte at the end
      {L"Z" + replacement + L"G", "Z\xAA\xA1G"}, // an unassigned pair
      {L"丂狜", "\x81\x40\xAA\x40"}, // GBK/3 and GBK/4
  };
  for (const Case& c : cases)
    EXPECT_EQ(WideFromGbk(c.gbk), c.text) << c.gbk;
}

} // namespace
} // namespace qorvane
