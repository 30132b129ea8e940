#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>

#include "testing/AllCodes.h"
#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::AllCodes;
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

// The phrase code in a list of kAll's for a text without a comma: after
// the legacy code, unless the two are the same, when it is not repeated.
void ExpectPhraseCodeInAll(const std::string& list, const std::string& legacy,
                           const std::string& code) {
  const std::vector<std::string> codes = AllCodes(list);
  EXPECT_EQ(codes[0], legacy) << list;
  if (code != legacy) {
    ASSERT_GT(codes.size(), 1u) << list;
    EXPECT_EQ(codes[1], code) << list;
  }
}

// The user's phrases are found first, over the whole text; the built-in
// phrases and surnames code only the characters between them.
TEST(UserDictionary, UserPhrasesAreFoundBeforeAnyBuiltInPhrase) {
  struct Case {
    const char* dictionary;
    const char* text;
    ReadingMode mode;
    const char* code;   // with the dictionary
    const char* before; // without it
  };
  for (const Case& c : {
           // inside the longer built-in 中国银行
           Case{"银行\tyin xing", "中国银行", ReadingMode::kPhrases, "ZGYX",
                "ZGYH"},
           Case{"银行\tyin xing", "中国银行", ReadingMode::kNames, "ZGYX",
                "ZGYH"},
           // over the end of the built-in 银行: 银 is left alone
           Case{"行长\txing zhang", "银行长", ReadingMode::kPhrases, "YXZ",
                "YHC"},
           // over the end of 中国银行, whose start the shorter 中国 codes
           Case{"行长\txing zhang", "中国银行长", ReadingMode::kPhrases,
                "ZGYXZ", "ZGYHC"},
           // over the end of 重庆 and the start of 银行: neither is used
           Case{"庆银\tqing yin", "重庆银行", ReadingMode::kPhrases, "ZQYX",
                "CQYH"},
           // at the start of a name, in place of the surname
           Case{"单雄\tdan xiong", "单雄信", ReadingMode::kNames, "DXX", "SXX"},
           // over the end of the compound surname 长孙: 长 alone is the
           // surname, read as the listed single surname
           Case{"孙无\tsun wu", "长孙无忌", ReadingMode::kNames, "CSWJ",
                "ZSWJ"},
           Case{"迟恭\tchi gong", "尉迟恭", ReadingMode::kNames, "WCG", "YCG"},
           // after the surname, which is read as before
           Case{"雄信\txiong xin", "单雄信", ReadingMode::kNames, "SXX", "SXX"},
           // two user's phrases from one place: the longer wins
           Case{"银行\tyin xing\n银行行长\tyin hang hang zhang", "银行行长",
                ReadingMode::kPhrases, "YHHZ", "YHHZ"},
           Case{"银行\tyin xing\n银行行长\tyin xing hang zhang", "银行行长了",
                ReadingMode::kPhrases, "YXHZL", "YHHZL"},
           // two that overlap: the one further left wins, and the other
           // is no phrase
           Case{"银行\tyin xing\n行长\txing zhang", "银行长",
                ReadingMode::kPhrases, "YXC", "YHC"},
           Case{"银行\tyin xing\n行长\txing zhang", "银行行长",
                ReadingMode::kPhrases, "YXXZ", "YHHZ"},
       }) {
    const UserDictionary user = Parse(c.dictionary);
    EXPECT_EQ(ConvertToInitials(Gbk(c.text), c.mode, &user), c.code)
        << c.dictionary << " / " << c.text;
    EXPECT_EQ(ConvertToInitials(Gbk(c.text), c.mode), c.before) << c.text;
    if (c.mode == ReadingMode::kPhrases)
      ExpectPhraseCodeInAll(
          ConvertToInitials(Gbk(c.text), ReadingMode::kAll, &user),
          ConvertToInitials(Gbk(c.text)), c.code);
  }
  // The same in whole syllables.
  const UserDictionary user = Parse("银行\tyin xing\n");
  EXPECT_EQ(GetPinyinCode(Gbk("中国银行"), pcFullSyllable, 100,
                          ReadingMode::kPhrases, &user),
            "ZHONGGUOYINXING");
}

// A user may write the syllables that the legacy table lacks (fo, gei,
// shei, the interjections), and every reading mode takes them; the legacy
// code, which has no such syllable, stays as it was.
TEST(UserDictionary, ReadsTheSyllablesThatTheLegacyTableLacks) {
  const UserDictionary user = Parse("佛山\tfó shān\n"
                                    "给力\tGEI3 li4\n"
                                    "谁\tshéi\n"
                                    "嗯\tng\n"
                                    "哼\thng5\n"
                                    "噷\thm\n"
                                    "咯\tlo\n"
                                    "这\tzhei4\n");
  struct Case {
    const char* text;
    const char* initials;
    const char* syllables;
  };
  for (const Case& c :
       {Case{"佛山", "FS", "FOSHAN"}, Case{"给力", "GL", "GEILI"},
        Case{"谁", "S", "SHEI"}, Case{"嗯", "N", "NG"}, Case{"哼", "H", "HNG"},
        Case{"噷", "H", "HM"}, Case{"咯", "L", "LO"},
        Case{"这是谁", "ZSS", "ZHEISHISHEI"},
        Case{"a佛山1", "aFS1", "AFOSHAN1"}}) {
    const std::string text = Gbk(c.text);
    for (ReadingMode mode : {ReadingMode::kPhrases, ReadingMode::kNames}) {
      EXPECT_EQ(ConvertToInitials(text, mode, &user), c.initials) << c.text;
      EXPECT_EQ(GetPinyinCode(text, pcFullSyllable, 100, mode, &user),
                c.syllables)
          << c.text << ' ' << int(mode);
    }
    ExpectPhraseCodeInAll(
        GetPinyinCode(text, pcFullSyllable, 100, ReadingMode::kAll, &user),
        GetPinyinCode(text, pcFullSyllable, 100), c.syllables);
  }
  // 佛 has no reading in the legacy table: its code is still the level-1
  // run's letter alone, and nothing in whole syllables.
  for (const UserDictionary* dictionary :
       {&user, (const UserDictionary*)nullptr}) {
    EXPECT_EQ(ConvertToInitials(Gbk("佛山"), ReadingMode::kLegacy, dictionary),
              "FS");
    EXPECT_EQ(GetPinyinCode(Gbk("佛山"), pcFullSyllable, 100,
                            ReadingMode::kLegacy, dictionary),
              "SHAN");
  }
  EXPECT_EQ(ConvertToInitials(Gbk("佛山")), "FS");
  EXPECT_EQ(GetPinyinCode(Gbk("佛山"), pcFullSyllable, 100), "SHAN");
}

TEST(UserDictionary, ReadsGbk) {
  const UserDictionary user =
      Parse(Gbk("行长\txing zhang\n"), DictionaryEncoding::kGbk);
  EXPECT_EQ(ConvertToInitials(Gbk("行长"), ReadingMode::kPhrases, &user), "XZ");
  // The user's 行长 is found first; the built-in 银行 still codes 银行,
  // which does not reach into it.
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
      // the legacy table's jv is spelt ju
      {"句\tjv4\n", DictionaryEncoding::kUtf8, 1,
       "line 1: unknown syllable 'jv4'"},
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
