#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/Match.h>
#include <qorvane/Readings.h>

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qorvane {
namespace {

using test::Gbk;
using test::Repeat;

MatchQuery Query(std::string_view text) {
  MatchQueryError error;
  const std::optional<MatchQuery> query = ParseMatchQuery(text, &error);
  if (!query)
    ADD_FAILURE() << "query " << text << ": " << error.message;
  return query.value_or(*ParseMatchQuery(""));
}

struct MatchCase {
  std::string text; // UTF-8
  std::string query;
  std::optional<MatchSpan> span;
  unsigned flags = kMatchAnywhere;
  bool inGbk = true; // whether the text has a GBK form
};

const MatchCase kMatchCases[] = {
    {"北京烤鸭", "bjky", MatchSpan{0, 4}},
    {"北京烤鸭", "beijingky", MatchSpan{0, 4}},
    {"北京烤鸭", "jky", MatchSpan{1, 4}},
    {"北京烤鸭", "BeiJing Kao'ya", MatchSpan{0, 4}},
    {"北京烤鸭", "bjkx", std::nullopt},
    // a query still being typed: a prefix of the last syllable
    {"中国银行", "zhongg", MatchSpan{0, 2}},
    {"中国银行", "zgyinh", MatchSpan{0, 4}},
    {"中国银行", "zhoguo", std::nullopt}, // a prefix ends the run only
    // polyphones by each reading; 重 is Z to the legacy code
    {"重庆火锅", "cqhg", MatchSpan{0, 4}},
    {"重庆火锅", "zqhg", MatchSpan{0, 4}},
    {"重庆火锅", "chongqing", MatchSpan{0, 2}},
    {"重庆火锅", "zhongqing", MatchSpan{0, 2}},
    {"银行", "yinxing", MatchSpan{0, 2}},
    {"银行", "yinhang", MatchSpan{0, 2}},
    {"中國", "zhongguo", MatchSpan{0, 2}}, // 國 is GBK/3
    {"女", "nv", MatchSpan{0, 1}},
    {"绿", "lv", MatchSpan{0, 1}},
    {"略", "lve", MatchSpan{0, 1}},
    {"略", "lue", MatchSpan{0, 1}},
    {"女", "nu", std::nullopt},
    // ASCII and full-width letters and digits take themselves
    {"iPhone 15 手机", "15sj", MatchSpan{7, 12}},
    {"iPhone 15 手机", "IPHONE15", MatchSpan{0, 9}},
    {"ＡＢ公司", "abgs", MatchSpan{0, 4}},
    {"北京", "1", std::nullopt},
    // spaces and punctuation take nothing and do not break a run
    {"北京·烤鸭", "bjky", MatchSpan{0, 5}},
    {"中国，银行", "zg yh", MatchSpan{0, 5}},
    {"(北京) 烤鸭", "bjky", MatchSpan{1, 7}},
    // the first run, and of those the shortest
    {"中中国", "zg", MatchSpan{1, 3}},
    {"北京北京", "bj", MatchSpan{0, 2}},
    // from the start only
    {"北京烤鸭", "jky", std::nullopt, kMatchAtStart},
    {"北京烤鸭", "bj", MatchSpan{0, 2}, kMatchAtStart},
    {"  北京", "bj", MatchSpan{2, 4}, kMatchAtStart},
    // a character outside code page 936 breaks a run
    {"北😀京", "bj", std::nullopt, kMatchAnywhere, false},
    {"😀北京", "bj", MatchSpan{1, 3}, kMatchAnywhere, false},
    {"😀北京", "bj", std::nullopt, kMatchAtStart, false},
    // the empty query matches at 0
    {"北京", "", MatchSpan{0, 0}},
    {"", " '", MatchSpan{0, 0}},
    {"", "b", std::nullopt},
    // past 63 letters the walk takes wider bit sets
    {Repeat("中国", 40), Repeat("zg", 35), MatchSpan{0, 70}},
    {Repeat("中国", 40), Repeat("zhongguo", 10), MatchSpan{0, 20}},
    {Repeat("中国", 40) + "北", Repeat("zg", 40) + "bei", MatchSpan{0, 81}},
};

TEST(MatchTest, FindsTheFirstRunInEveryForm) {
  for (const MatchCase& c : kMatchCases) {
    const MatchQuery query = Query(c.query);
    const std::string where = c.text + " / " + c.query;
    EXPECT_EQ(MatchUtf8(c.text, query, c.flags), c.span) << where;
    EXPECT_EQ(MatchesUtf8(c.text, query, c.flags), c.span.has_value())
        << where;
    if (c.inGbk) {
      EXPECT_EQ(MatchGbk(Gbk(c.text), query, c.flags), c.span) << where;
      EXPECT_EQ(MatchesGbk(Gbk(c.text), query, c.flags), c.span.has_value())
          << where;
    }
  }
}

// Split as the legacy code splits GBK; nothing past the text is read.
TEST(MatchTest, SplitsMalformedGbkAsTheCodeDoes) {
  const std::string buffer = Gbk("中国");
  const std::string_view cut(buffer.data(), 3); // 中 and a lone lead byte
  const struct {
    std::string_view text;
    std::string query;
    std::optional<MatchSpan> span;
  } cases[] = {
      {cut, "zg", std::nullopt},
      {cut, "zh", MatchSpan{0, 1}},
      {"\xD6\xD0\x80\xB9\xFA", "zg", std::nullopt}, // 0x80 breaks
      {"\xD6\xD0\x80\xB9\xFA", "g", MatchSpan{2, 3}},
      {"\xD6\x31\xB9\xFA", "1g", MatchSpan{1, 3}}, // a lead before 1 is alone
      {"\xB9\xFF\xB9\xFA", "g", MatchSpan{1, 2}},  // trail 0xFF: no character
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchGbk(c.text, Query(c.query)), c.span) << c.query;
}

TEST(MatchTest, CountsInvalidUtf8AsCharacters) {
  EXPECT_EQ(MatchUtf8("北\xFF京", Query("bj")), std::nullopt);
  EXPECT_EQ(MatchUtf8("\xFF北京", Query("bj")), (MatchSpan{1, 3}));
  EXPECT_EQ(MatchUtf8("\xE5\x8C北京", Query("bj")), (MatchSpan{2, 4}));
}

TEST(MatchTest, RefusesQueriesOutsideTheRule) {
  const struct {
    std::string query;
    std::size_t offset;
    std::string error;
  } cases[] = {
      {"bj-ky", 2, "byte 3 of the query is no ASCII letter, digit, space or "
                "apostrophe"},
      {"北京", 0, "byte 1 of the query is no ASCII letter, digit, space or "
               "apostrophe"},
      {std::string(256, 'a'), 256,
       "the query has more than 255 letters and digits"},
  };
  for (const auto& c : cases) {
    MatchQueryError error;
    EXPECT_FALSE(ParseMatchQuery(c.query, &error)) << c.query;
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(error.message, c.error);
  }
  EXPECT_TRUE(ParseMatchQuery(std::string(255, 'a') + "  ''"));
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Every hanzi answers to the letter of the legacy code, to its syllable in
// the cell table and to its reading in the phrase mode, in full and by
// each of their prefixes.
TEST(MatchTest, EveryHanziAnswersToEachOfItsCodes) {
  int hanzi = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F || (lead >= 0xA1 && lead <= 0xA9))
        continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string_view text(pair, 2);
      const std::string codes[] = {
          ConvertToInitials(text),
          GetPinyinCode(text, pcFullSyllable, INT32_MAX),
          GetPinyinCode(text, pcFullSyllable, INT32_MAX, ReadingMode::kPhrases),
      };
      if (codes[1].empty())
        continue;
      ++hanzi;
      for (const std::string& code : codes)
        for (std::size_t length = 1; length <= code.size(); ++length) {
          const std::string query = Lower(code.substr(0, length));
          ASSERT_EQ(MatchGbk(text, Query(query), kMatchAtStart),
                    (MatchSpan{0, 1}))
              << std::hex << lead << trail << " " << query;
        }
    }
  EXPECT_GT(hanzi, 20000);
}

// A text answers to its own codes: the legacy initials, and the whole
// syllables and initials of the phrase mode, from its start.
TEST(MatchTest, TextsAnswerToTheirCodes) {
  const char* const texts[] = {"中华人民共和国", "重庆银行股份有限公司",
                               "长江三峡",        "单雄信",
                               "北京市朝阳区",    "乐山大佛"};
  for (const char* utf8 : texts) {
    const std::string gbk = Gbk(utf8);
    const std::size_t length = Utf8FromGbk(gbk).size() / 3;
    for (const std::string& code :
         {ConvertToInitials(gbk), ConvertToInitials(gbk, ReadingMode::kPhrases),
          GetPinyinCode(gbk, pcFullSyllable, INT32_MAX, ReadingMode::kPhrases)})
      EXPECT_EQ(MatchUtf8(utf8, Query(code), kMatchAtStart),
                (MatchSpan{0, length}))
          << utf8 << " " << code;
  }
}

} // namespace
} // namespace qorvane

namespace qorvane {
namespace {

bool HasTrigram(const std::string& key, const std::string& upper) {
  for (std::size_t pos = 0; pos + 3 <= key.size(); pos += 4)
    if (key.compare(pos, 3, upper) == 0)
      return true;
  return false;
}

// For every query of three consonants (but those that end in two letters
// of one syllable or hold ng or hm), the search matches a text exactly when
// its key holds the query: so an index over the key loses no match.
TEST(SearchKeyTest, HoldsEveryInitialsQueryThatMatches) {
  const char* const texts[] = {
      "重庆火锅", "中华人民共和国", "单雄信", "银行行长", "北京·烤鸭",
      "kfc北京店", "北京😀烤鸭", "长江三峡，好", "A1中国", "乐山大佛"};
  const std::string consonants = "bcdfghjklmnpqrstwxyz";
  for (const char* text : texts) {
    const std::string key = SearchKeyUtf8(text);
    if (Utf8FromGbk(Gbk(text)) == text) { // not the one outside GBK
      EXPECT_EQ(SearchKeyGbk(Gbk(text)), key) << text;
    }
    for (std::size_t pos = 0; pos + 3 <= key.size(); pos += 4) {
      std::string query = key.substr(pos, 3);
      for (char& c : query)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(MatchesUtf8(text, Query(query))) << text << " " << query;
    }
    for (const char a : consonants)
      for (const char b : consonants)
        for (const char c : consonants) {
          const std::string query{a, b, c};
          const std::string tail = query.substr(1);
          if (tail == "zh" || tail == "ch" || tail == "sh" || tail == "ng" ||
              tail == "hm" || tail == "hn" || query.starts_with("ng") ||
              query.starts_with("hm"))
            continue;
          std::string upper = query;
          for (char& u : upper)
            u = static_cast<char>(u - 'a' + 'A');
          ASSERT_EQ(MatchesUtf8(text, Query(query)), HasTrigram(key, upper))
              << text << " " << query << " key " << key;
        }
  }
}

TEST(SearchKeyTest, ListsTrigramsOnceInOrder) {
  const struct {
    const char* text;
    std::string key;
  } cases[] = {
      {"中国人", "ZGR"},
      {"重庆人", "CQR ZQR"},
      {"北京", ""},
      {"北京·烤鸭", "BJK JKY"},
      {"北京😀烤鸭", ""},
      {"ab1", "AB1"},
      {"中国中国中", "GZG ZGZ"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SearchKeyUtf8(c.text), c.key) << c.text;
}

} // namespace
} // namespace qorvane
