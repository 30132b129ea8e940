#include <qorvane/TextInitials.h>

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::Gbk;

TEST(GetTextInitialsTest, GivesOneByteForEachCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {Gbk("中国"), "ZG"},
      {Gbk("中文abc 123"), "ZWabc 123"},
      // ⑩ 、 ａ Θ 亍: symbols and level 2 lie outside every run.
      {Gbk("⑩、ａΘ亍"), "     "},
      {Gbk("长给盡"), "CGB"},
      {std::string("a\0\tb", 4), std::string("a\0\tb", 4)},
  };
  for (const auto& [text, initials] : cases)
    EXPECT_EQ(GetTextInitials(text), initials) << text;
}

// Bytes that do not make well-formed GBK are split as the coder splits them:
// nothing after them is swallowed, and a lone byte of 0x80 or above is a
// character without a letter.
TEST(GetTextInitialsTest, SplitsMalformedBytesAsTheCoderDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x80\x61", " a"},
      {"\x80\xD6\xD0", " Z"},
      {"\x61\xD6", "a "},
      {"\xD6\x31", " 1"},
      {"\xFF\x41", " A"},
      {"\xB1\x7F", "B"}, // a pair GBK leaves unused, inside the B run
  };
  for (const auto& [text, initials] : cases)
    EXPECT_EQ(GetTextInitials(text), initials);
}

} // namespace
} // namespace qorvane
