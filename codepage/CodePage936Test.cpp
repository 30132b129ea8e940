#include "codepage/Cp936Characters.h"
#include <qorvane/CodePage936.h>

#include <gtest/gtest.h>

// The code-by-code comparison needs glibc's iconv, which the library itself
// does without; for MinGW and emscripten the rest still builds.
#if __has_include(<iconv.h>)
#include <iconv.h>
#if defined(__GLIBC__)
#define QORVANE_HAVE_GLIBC_ICONV 1
#endif
#endif

namespace qorvane {
namespace {

TEST(GbkFromUtf8Test, EncodesByCodePage936) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"中国", "\xD6\xD0\xB9\xFA"},
      {"啊", "\xB0\xA1"},
      {"丂", "\x81\x40"},
      {"€", "\x80"},             // the one-byte euro sign of code page 936
      {"，", "\xA3\xAC"},         // full-width comma
      {"①", "\xA2\xD9"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [utf8, gbk] : cases)
    EXPECT_EQ(GbkFromUtf8(utf8), gbk) << utf8;
}

TEST(GbkFromUtf8Test, CharacterOutsideCodePageBecomesOneQuestionMark) {
  EXPECT_EQ(GbkFromUtf8("a😀b"), "a?b"); // outside the BMP
  EXPECT_EQ(GbkFromUtf8("한中"), "?\xD6\xD0");
  EXPECT_EQ(GbkFromUtf8("\xEF\xBF\xBD"), "?"); // U+FFFD itself
  // The private use area, where Windows puts the user-defined codes.
  EXPECT_EQ(GbkFromUtf8("\uE000\uE4C6\uE864"), "???");
}

TEST(GbkFromUtf8Test, RefusesInvalidUtf8AndSaysWhere) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"ab\xFF", 2},
      {"\xC0\xAF", 0},          // overlong slash
      {"a\xE4\xB8", 1},         // cut short at the end
      {"中\xE4\xB8x", 3},       // cut short before an ASCII byte
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\x80", 0},              // a lone continuation byte
  };
  for (const auto& [utf8, offset] : cases) {
    EXPECT_EQ(GbkFromUtf8(utf8), std::nullopt) << offset;
    EXPECT_EQ(FindInvalidUtf8(utf8), offset);
  }
  EXPECT_EQ(FindInvalidUtf8("中国 ok"), std::string_view::npos);
}

TEST(Utf8FromGbkTest, DecodesAndMarksWhatIsNoGbk) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"ZG abc", "ZG abc"},
      {"\xD6\xD0\xB9\xFA", "中国"},
      {"\x80", "€"},
      {"\xFF", "\uFFFD"},
      {"\xD6", "\uFFFD"},               // a lead byte at the end
      {"\xD6" "1", "\uFFFD" "1"},      // a lead byte before a digit
      {"\xD6\x7F", "\uFFFD\x7F"},       // no GBK trail is 0x7F
      {"\xAA\xA1\xD6\xD0", "\uFFFD中"}, // an unassigned pair is one mark
      // The other user-defined areas and a code GBK left empty, which
      // glibc leaves unassigned too.
      {"\xF8\xA1", "\uFFFD"},
      {"\xA1\x40", "\uFFFD"},
      {"\xFE\x50", "\uFFFD"},
      {"\xC0", "\uFFFD"},
  };
  for (const auto& [gbk, utf8] : cases)
    EXPECT_EQ(Utf8FromGbk(gbk), utf8) << utf8;
}

// Every assigned code of the code page comes back as it went in.
TEST(CodePage936Test, EveryAssignedCodeRoundTrips) {
  int assigned = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F)
        continue;
      const std::string gbk = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = Utf8FromGbk(gbk);
      if (utf8 == "\uFFFD")
        continue;
      ++assigned;
      ASSERT_EQ(GbkFromUtf8(utf8), gbk) << std::hex << lead << trail;
    }
  // GBK assigns 21,886 two-byte codes; glibc leaves the user-defined areas
  // unassigned.
  EXPECT_GT(assigned, 21000);
}

#if QORVANE_HAVE_GLIBC_ICONV
// The compiled-in table was written from glibc's iconv, and the encoder is
// the decoder turned round; asked of this system's iconv a code at a time,
// both directions must give the same, for every code and every character.
std::string IconvOne(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* inPtr = const_cast<char*>(in.data());
  char* outPtr = buffer;
  std::size_t inLeft = in.size(), outLeft = sizeof buffer;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) ||
      inLeft != 0)
    return {};
  return std::string(buffer, outPtr);
}

TEST(CodePage936Test, TablesAreIconvsCodeByCode) {
  iconv_t toUtf8 = iconv_open("UTF-8", "CP936");
  iconv_t toGbk = iconv_open("CP936", "UTF-8");
  // A sysroot without gconv modules (as under qemu) has glibc but no CP936;
  // where the table is generated, CodePage936Table.regenerates holds it to
  // iconv as well.
  if (toUtf8 == reinterpret_cast<iconv_t>(-1) ||
      toGbk == reinterpret_cast<iconv_t>(-1))
    GTEST_SKIP() << "this system's iconv has no CP936";
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) // no trail: the lead alone, then the byte
        continue;
      const std::string gbk = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string expected = IconvOne(toUtf8, gbk);
      if (expected.empty())
        expected.append("\uFFFD");
      ASSERT_EQ(Utf8FromGbk(gbk), expected) << std::hex << lead << trail;
    }
  for (char32_t ch = 0x80; ch < 0x10000; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF)
      continue;
    const std::string utf8 = Utf8FromCodePoint(ch);
    std::string expected = IconvOne(toGbk, utf8);
    if (expected.empty())
      expected.push_back('?');
    ASSERT_EQ(GbkFromUtf8(utf8), expected) << std::hex << unsigned(ch);
  }
  iconv_close(toUtf8);
  iconv_close(toGbk);
}
#endif

} // namespace
} // namespace qorvane
