#include <qorvane/Readings.h>

#include "GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::Gbk;

UserDictionary Parse(std::string_view text,
                     DictionaryEncoding encoding = DictionaryEncoding::kUtf8) {
  DictionaryError error;
  std::optional<UserDictionary> dictionary =
      ParseUserDictionary(text, encoding, error);
  EXPECT_TRUE(dictionary) << error.message;
  return dictionary.value_or(UserDictionary{});
}

TEST(UserDictionary, TakesPrecedenceOverBuiltInPhrasesAndSurnames) {
  const UserDictionary user = Parse("# the company's words\n"
                                    "\n"
                                    "重庆\tzhong qing   # a product\n"
                                    "乐行\tLE XING\r\n"
                                    "单雄信\tdan xiong xin\n"
                                    "略\tlve\n");
  struct Case {
    const char* text;
    ReadingMode mode;
    const char* code;
  };
  for (const Case& c :
       {Case{"重庆银行", ReadingMode::kPhrases, "ZQYH"},
        Case{"乐行", ReadingMode::kPhrases, "LX"},
        // longer than a built-in phrase that starts with the same hanzi
        Case{"单雄信", ReadingMode::kNames, "DXX"},
        // a user's phrase is matched before the surname
        Case{"重庆", ReadingMode::kNames, "ZQ"},
        Case{"单雄", ReadingMode::kNames, "SX"},
        Case{"略", ReadingMode::kPhrases, "L"},
        Case{"重庆", ReadingMode::kLegacy, "ZQ"}})
    EXPECT_EQ(ConvertToInitials(Gbk(c.text), c.mode, &user), c.code)
        << c.text << ' ' << int(c.mode);
  EXPECT_EQ(GetPinyinCode(Gbk("略"), pcFullSyllable, 100, ReadingMode::kPhrases,
                          &user),
            "LUE");
  // Without the dictionary the built-in readings hold.
  EXPECT_EQ(ConvertToInitials(Gbk("重庆"), ReadingMode::kPhrases), "CQ");
}

TEST(UserDictionary, ReadsGbk) {
  const UserDictionary user =
      Parse(Gbk("行长\txing zhang\n"), DictionaryEncoding::kGbk);
  EXPECT_EQ(ConvertToInitials(Gbk("行长"), ReadingMode::kPhrases, &user), "XZ");
  // Phrases are matched from the left, position by position: 银行 comes
  // before the user's 行长 can.
  EXPECT_EQ(ConvertToInitials(Gbk("银行行长"), ReadingMode::kPhrases, &user),
            "YHXZ");
}

// What users' files hold: a byte-order mark, an encoding left to be found,
// tones as numbers or marks. Each dictionary reads 重庆 otherwise than the
// built-in CHONGQING, so that the code shows the user's syllables were read.
TEST(UserDictionary, ReadsSyllablesAsUsersWriteThem) {
  struct Case {
    std::string text;
    DictionaryEncoding encoding;
    const char* code;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF重庆\tzhong qing\n", DictionaryEncoding::kUtf8,
       "ZHONGQING"},
      {"\xEF\xBB\xBF重庆\tzhong qing\n", DictionaryEncoding::kAuto,
       "ZHONGQING"},
      {"重庆\tzhong qing\n", DictionaryEncoding::kAuto, "ZHONGQING"},
      {Gbk("# 公司\n重庆\tzhong qing\n"), DictionaryEncoding::kAuto,
       "ZHONGQING"},
      // tone numbers, 0 and 5 for the neutral tone
      {"重庆\tzhong4 qing0\n", DictionaryEncoding::kUtf8, "ZHONGQING"},
      {"重庆\tLV3 nu:e5\n", DictionaryEncoding::kUtf8, "LVNUE"},
      // tone marks, composed, upper case, and decomposed (u, U+0308, U+030C)
      {"重庆\tzhòng qìng\n", DictionaryEncoding::kUtf8, "ZHONGQING"},
      {"重庆\tlǚ nüè\n", DictionaryEncoding::kAuto, "LVNUE"},
      {"重庆\tLǙ NÜÈ\n", DictionaryEncoding::kUtf8, "LVNUE"},
      {"重庆\tlu\xCC\x88\xCC\x8C lüe\n", DictionaryEncoding::kUtf8, "LVLUE"},
      {"重庆\tń ḿ\n", DictionaryEncoding::kUtf8, "NM"},
      // GBK's row 8: ǚ 0xA8B7, ü 0xA8B9, è 0xA8A8, ò 0xA8B0, ì 0xA8AC
      {"\xD6\xD8\xC7\xEC\tl\xA8\xB7 n\xA8\xB9\xA8\xA8\n",
       DictionaryEncoding::kGbk, "LVNUE"},
      {"\xD6\xD8\xC7\xEC\tzh\xA8\xB0ng q\xA8\xACng\n",
       DictionaryEncoding::kAuto, "ZHONGQING"},
  };
  for (const Case& c : cases) {
    const UserDictionary user = Parse(c.text, c.encoding);
    EXPECT_EQ(GetPinyinCode(Gbk("重庆"), pcFullSyllable, 100,
                            ReadingMode::kPhrases, &user),
              c.code)
        << c.text;
  }
}

// The last line of a phrase given twice is used, and the warning names
// both lines, in UTF-8 whatever the dictionary's encoding.
TEST(UserDictionary, APhraseGivenTwiceIsWarnedOf) {
  const std::string text = "# bank\n"
                           "\n"
                           "银行\tyin hang\n"
                           "重庆\tzhong qing\n"
                           "\n"
                           "重庆\tzhong qing\n"
                           "银行\tyin xing\n";
  for (const auto& [bytes, encoding] :
       {std::pair{text, DictionaryEncoding::kUtf8},
        std::pair{Gbk(text), DictionaryEncoding::kGbk}}) {
    DictionaryError error;
    std::vector<std::string> warnings;
    const std::optional<UserDictionary> user =
        ParseUserDictionary(bytes, encoding, error, warnings);
    ASSERT_TRUE(user) << error.message;
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "line 6: '重庆' is also on line 4; line 6 is used",
                  "line 7: '银行' is also on line 3; line 7 is used"}));
    EXPECT_EQ(GetPinyinCode(Gbk("银行"), pcFullSyllable, 100,
                            ReadingMode::kPhrases, &*user),
              "YINXING");
  }
  std::vector<std::string> none;
  DictionaryError error;
  EXPECT_TRUE(ParseUserDictionary("银行\tyin xing\n行长\txing zhang\n",
                                  DictionaryEncoding::kUtf8, error, none));
  EXPECT_EQ(none, std::vector<std::string>{});
}

TEST(UserDictionary, EmptyTextIsAnEmptyDictionary) {
  const UserDictionary user = Parse("");
  EXPECT_EQ(ConvertToInitials(Gbk("重庆"), ReadingMode::kPhrases, &user), "CQ");
}

TEST(UserDictionary, ABadLineIsNamedByItsNumber) {
  struct Case {
    std::string text;
    DictionaryEncoding encoding;
    std::size_t line;
    const char* message;
  };
  const Case cases[] = {
      {"重庆\tchong qing\n银行\tyin hangg\n", DictionaryEncoding::kUtf8, 2,
       "line 2: unknown syllable 'hangg'"},
      {"# x\n\n重庆\tchong\n", DictionaryEncoding::kUtf8, 3,
       "line 3: 1 syllables for 2 characters"},
      {"重庆\tchong qing qing\n", DictionaryEncoding::kUtf8, 1,
       "line 1: 3 syllables for 2 characters"},
      {"重\xF0\x9F\x98\x80\tchong xiao\n", DictionaryEncoding::kUtf8, 1,
       "line 1: a character of the phrase is outside GBK"},
      {"重a\tchong a\n", DictionaryEncoding::kUtf8, 1,
       "line 1: character 2 of the phrase is not a GBK hanzi"},
      {"１２\tyi er\n", DictionaryEncoding::kUtf8, 1,
       "line 1: character 1 of the phrase is not a GBK hanzi"},
      {"重庆 chong qing\n", DictionaryEncoding::kUtf8, 1,
       "line 1: no tab between the phrase and its syllables"},
      {"\tchong\n", DictionaryEncoding::kUtf8, 1,
       "line 1: no phrase before the tab"},
      {"\xD6\xD8\tchong\n", DictionaryEncoding::kUtf8, 1,
       "line 1: the phrase is not valid UTF-8"},
      {Gbk("重") + "\xD6\tchong qing\n", DictionaryEncoding::kGbk, 1,
       "line 1: character 2 of the phrase is not a GBK hanzi"},
      {"一二三四五六七八九\tyi er san si wu liu qi ba jiu\n",
       DictionaryEncoding::kUtf8, 1, "line 1: more than 8 characters"},
      // ê is no syllable of the table, and 6 no tone
      {"女\tnv\n略\tlüê\n", DictionaryEncoding::kUtf8, 2,
       "line 2: unknown syllable 'lüê'"},
      {"重庆\tzhong6 qing\n", DictionaryEncoding::kAuto, 1,
       "line 1: unknown syllable 'zhong6'"},
      {"重庆\tzhong qing\xFF\n", DictionaryEncoding::kUtf8, 1,
       "line 1: the syllables are not valid UTF-8"},
      // Notepad's "Unicode": 重 in UTF-16, little- and big-endian
      {std::string("\xFF\xFE\xCD\x91\t\0", 6), DictionaryEncoding::kAuto, 1,
       "line 1: the text is UTF-16 (it starts with a UTF-16 byte-order "
       "mark); save it as UTF-8 or GBK"},
      {std::string("\xFE\xFF\x91\xCD\0\t", 6), DictionaryEncoding::kGbk, 1,
       "line 1: the text is UTF-16 (it starts with a UTF-16 byte-order "
       "mark); save it as UTF-8 or GBK"},
      {"\xEF\xBB\xBF重庆\tchong qing\n", DictionaryEncoding::kGbk, 1,
       "line 1: the text starts with a UTF-8 byte-order mark but is read as "
       "GBK"},
  };
  for (const Case& c : cases) {
    DictionaryError error;
    EXPECT_FALSE(ParseUserDictionary(c.text, c.encoding, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

} // namespace
} // namespace qorvane
