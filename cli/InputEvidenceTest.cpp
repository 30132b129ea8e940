#include "cli/InputEvidence.h"

#include "cli/Encoding.h"

#include <gtest/gtest.h>

#include "testing/GbkLiteral.h"

namespace qorvane {
namespace {

using test::Gbk;

// The encoding that auto chooses, and the foreign one it then names, for
// text that might be taken for another: each case one file's start.
TEST(InputEvidenceTest, ChoosesByWhatTheTextReadsAsBest) {
  struct Case {
    const char* name;
    std::string start;
    Encoding chosen;
    const char* foreign; // nullptr: GBK, UTF-8 or UTF-16 as chosen
  };
  const Case cases[] = {
      {"short GBK, valid UTF-8 (Сл)", Gbk("小谢\n"), Encoding::kGb18030,
       nullptr},
      {"a name in GBK among ASCII", "1," + Gbk("小谢") + ",13800000000\n",
       Encoding::kGb18030, nullptr},
      {"café in UTF-8, a lone pair as GBK", "café\n", Encoding::kUtf8,
       nullptr},
      {"Russian in UTF-8", "Привет, Слон\n", Encoding::kUtf8, nullptr},
      {"hanzi in UTF-8", "中国银行\n", Encoding::kUtf8, nullptr},
      {"a GBK table's box drawing", Gbk("┌──┬──┐\n│名称│规格│\n"),
       Encoding::kGb18030, nullptr},
      {"Big5", "\xA4\xA4\xB0\xEA\xBB\xC8\xA6\xE6\r\n", Encoding::kGb18030,
       "Big5"}, // 中國銀行
      {"Shift-JIS", "\x93\x8C\x8B\x9E\x93\x73\x82\xCC\x89\xEF\x8E\xD0\n",
       Encoding::kGb18030, "Shift-JIS"}, // 東京都の会社
      {"GBK with two lines of UTF-8 after one of it",
       Gbk("中国银行\n") + "北京\n上海\n", Encoding::kUtf8, nullptr},
      {"UTF-8 with one GBK line in three",
       "北京\n" + Gbk("中国银行\n") + "上海\n", Encoding::kUtf8, nullptr},
      {"GBK with one UTF-8 line in three",
       Gbk("北京\n中国银行\n") + "上海\n", Encoding::kGb18030, nullptr},
  };
  for (const Case& c : cases) {
    const ChosenEncoding chosen = ChooseEncoding(c.start);
    EXPECT_EQ(chosen.encoding, c.chosen) << c.name;
    const std::optional<ForeignEncoding> foreign =
        chosen.encoding == Encoding::kGb18030 ? FindForeignEncoding(c.start)
                                              : std::nullopt;
    EXPECT_EQ(foreign ? foreign->name : "none",
              std::string_view(c.foreign ? c.foreign : "none"))
        << c.name;
  }
}

// Korean takes many hangul to tell from Chinese: they sit in GB 2312's
// hanzi rows 0xB0 to 0xC8.
TEST(InputEvidenceTest, TellsKoreanOnlyFromEnoughHangul) {
  // 한국 (C7D1 B1B9) in EUC-KR, and GBK hanzi of the same rows.
  const std::string korean = "\xC7\xD1\xB1\xB9 ";
  std::string many;
  for (int i = 0; i < 20; ++i)
    many += korean;
  EXPECT_EQ(FindForeignEncoding(many)->name, "EUC-KR");
  EXPECT_FALSE(FindForeignEncoding(korean + korean));
  // The same count of Chinese hanzi: many past row 0xC8.
  EXPECT_FALSE(FindForeignEncoding(
      Gbk("我们公司的产品质量很好，价格也合理，欢迎各位新老客户来电咨询订购，"
          "谢谢大家的支持")));
}

TEST(InputEvidenceTest, FindsFilesThatAreNoText) {
  struct Case {
    std::string start;
    bool nulIsText;
    const char* what; // nullptr: text
  };
  const Case cases[] = {
      {std::string("PK\x03\x04\x14\0", 6), false, "a zip archive"},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), true,
       "an Office 97-2003 file"},
      {"%PDF-1.7\n", false, "a PDF document"},
      {std::string("\x89PNG\r\n\x1A\n\0\0", 10), false, "a PNG image"},
      {std::string("a\0b\n", 4), false, "no text: byte 2 is NUL"},
      {std::string("a\0b\n", 4), true, nullptr}, // UTF-16, or GBK asked for
      {std::string("\x2D\x4E\xFD\x56\x0D\0\x0A\0", 8), false,
       "UTF-16 text without a byte-order mark"},
      {"PK is a name\n", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<NotText> found = FindNotText(c.start, c.nulIsText);
    if (!c.what) {
      EXPECT_FALSE(found) << c.start;
      continue;
    }
    ASSERT_TRUE(found) << c.what;
    EXPECT_TRUE(found->what.starts_with(c.what)) << found->what;
    EXPECT_FALSE(found->hint.empty()) << c.what;
  }
}

} // namespace
} // namespace qorvane
