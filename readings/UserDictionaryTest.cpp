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
      {"女\tnv\n略\tlüe\n", DictionaryEncoding::kUtf8, 2,
       "line 2: unknown syllable 'lüe'"},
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
