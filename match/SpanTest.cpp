// The span of the first match against the walk that finds it the slow way
// (EachStart.h), on random texts and queries of characters whose runs
// overlap, so that the first run to end and the first to start differ.
#include "match/EachStart.h"
#include "match/TextChars.h"

#include <qorvane/Match.h>

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qorvane {
namespace {

// A piece of text in both encodings and the ways a query spells it:
// polyphones (行 hang xing, 重 zhong chong, 长 chang zhang), each hanzi
// also by itself, letters that are also initials, a digit, a space and
// punctuation that take nothing, a hanzi without a reading, which only a
// query that holds it spells, and characters that break a run (no
// spellings).
struct Piece {
  std::string utf8, gbk;
  std::vector<std::string> spellings;
};

std::vector<Piece> Pieces() {
  const struct {
    const char* utf8;
    std::vector<std::string> spellings;
  } pieces[] = {
      {"中", {"z", "zhong"}}, {"国", {"g", "guo"}},
      {"银", {"y", "yin"}},   {"行", {"h", "x", "hang", "xing"}},
      {"重", {"z", "c", "zhong", "chong"}},
      {"庆", {"q", "qing"}},  {"长", {"c", "z", "chang", "zhang"}},
      {"江", {"j", "jiang"}}, {"张", {"z", "zhang"}},
      {"航", {"h", "hang"}},  {"星", {"x", "xing"}},
      {"z", {"z"}},           {"g", {"g"}},
      {"h", {"h"}},           {"x", {"x"}},
      {"1", {"1"}},           {" ", {""}},
      {"·", {""}},            {"，", {""}},
      {"嗧", {}},
  };
  std::vector<Piece> result;
  for (const auto& p : pieces) {
    result.push_back({p.utf8, test::Gbk(p.utf8), p.spellings});
    const auto lead = static_cast<unsigned char>(p.utf8[0]);
    if (lead >= 0xE4 && lead <= 0xE9) // U+4000 to U+9FFF: a hanzi
      result.back().spellings.push_back(p.utf8);
  }
  result.push_back({"\xFF", "\x80", {}}); // no character
  result.push_back({"😀", "\xFF", {}});    // outside code page 936
  return result;
}

// Initials and syllables of the pieces, and starts of syllables.
const char* const kQueryParts[] = {
    "z",     "g",     "y",    "h",     "x",     "c",    "q",    "j",
    "1",     "zhong", "guo",  "yin",   "hang",  "xing", "chong", "qing",
    "chang", "zhang", "jiang", "zho",  "xin",   "ha",   "zh",   "ch",
    "中",    "国",    "行",   "长",    "嗧",    "北"};

struct Sample {
  std::string utf8, gbk, query;
  std::vector<std::size_t> pieces;
};

// Texts of few distinct pieces repeat, where runs overlap most; the last
// two pieces, which break runs, come only with breaks.
Sample RandomText(std::mt19937& random, const std::vector<Piece>& pieces,
                  std::size_t length, bool breaks) {
  Sample s;
  const std::size_t pool = pieces.size() - (breaks ? 0 : 2);
  const std::size_t kinds = 2 + random() % (pool - 1);
  const std::size_t offset = random() % pool;
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t n = (offset + random() % kinds) % pool;
    s.pieces.push_back(n);
    s.utf8 += pieces[n].utf8;
    s.gbk += pieces[n].gbk;
  }
  return s;
}

void AddRandomQuery(std::mt19937& random, std::size_t parts, Sample& s) {
  for (std::size_t i = 0; i < parts; ++i) {
    const std::string part = kQueryParts[random() % std::size(kQueryParts)];
    if (s.query.size() + part.size() > kMaxQueryLetters)
      break;
    s.query += part;
  }
}

// A query that the text's pieces from a random one on spell, each by one
// of its spellings, up to a break, the text's end or a random length; the
// last may be cut to the start of its syllable.
void AddSpeltQuery(std::mt19937& random, const std::vector<Piece>& pieces,
                   Sample& s) {
  if (s.pieces.empty())
    return;
  const std::size_t length = 1 + random() % kMaxQueryLetters;
  for (std::size_t i = random() % s.pieces.size(); i < s.pieces.size();
       ++i) {
    const std::vector<std::string>& spellings = pieces[s.pieces[i]].spellings;
    if (spellings.empty())
      break;
    std::string part = spellings[random() % spellings.size()];
    const bool last = s.query.size() + part.size() >= length;
    // A syllable may be cut, never a hanzi (char is unsigned on arm64, so
    // a lead byte of UTF-8 compares above 'a' there).
    if (last && part.size() > 1 && part[0] >= 'a' && part[0] <= 'z' &&
        random() % 2 == 0)
      part.resize(1 + random() % (part.size() - 1));
    if (s.query.size() + part.size() > kMaxQueryLetters)
      break;
    s.query += part;
    if (last)
      break;
  }
}

// Counts the samples that match with a span that is not empty, and of
// those the ones of a query past 63 letters.
struct Matched {
  int any = 0, wide = 0, hanzi = 0;
};

// The query parsed from UTF-8 against the UTF-8 text, from GBK against the
// GBK text.
void ExpectSameSpans(const Sample& s, Matched& matched) {
  const std::optional<MatchQuery> query = ParseMatchQuery(s.query);
  ASSERT_TRUE(query) << s.query;
  const std::optional<MatchQuery> gbkQuery =
      ParseMatchQueryGbk(test::Gbk(s.query));
  ASSERT_TRUE(gbkQuery) << s.query;
  const MatchTable& table = BuiltInMatchTable();
  for (const unsigned flags : {kMatchAnywhere, kMatchAtStart}) {
    const std::optional<MatchSpan> utf8 = MatchUtf8(s.utf8, *query, flags);
    ASSERT_EQ(utf8, EachStartMatch(Utf8Chars{s.utf8, table}, *query, flags))
        << s.utf8 << " / " << s.query << " / flags " << flags;
    ASSERT_EQ(MatchGbk(s.gbk, *gbkQuery, flags),
              EachStartMatch(GbkChars{s.gbk, table}, *gbkQuery, flags))
        << s.utf8 << " / " << s.query << " / flags " << flags;
    if (utf8 && utf8->end > utf8->begin) {
      ++matched.any;
      matched.wide += s.query.size() > 63;
      matched.hanzi += s.query.find_first_of("\xE4\xE5\xE6\xE7\xE8\xE9") !=
                       std::string::npos;
    }
  }
}

TEST(SpanTest, AgreesWithEachStartOnRandomTexts) {
  std::mt19937 random(20261218);
  const std::vector<Piece> pieces = Pieces();
  Matched matched;
  for (int i = 0; i < 40000; ++i) {
    Sample s = RandomText(random, pieces, random() % 24, true);
    if (i % 2 == 0)
      AddRandomQuery(random, 1 + random() % 5, s);
    else
      AddSpeltQuery(random, pieces, s);
    ExpectSameSpans(s, matched);
  }
  // Enough of them match for the spans to be compared, not only nullopt.
  EXPECT_GT(matched.any, 10000);
  EXPECT_GT(matched.hanzi, 2000);
}

// Past 63 letters the walk takes wider bit sets, and the window of the
// span is as wide as the query: long queries over longer texts.
TEST(SpanTest, AgreesWithEachStartOnLongQueries) {
  std::mt19937 random(1218);
  const std::vector<Piece> pieces = Pieces();
  Matched matched;
  for (int i = 0; i < 2000; ++i) {
    Sample s = RandomText(random, pieces, 50 + random() % 400, i % 3 == 0);
    if (i % 4 == 0)
      AddRandomQuery(random, 20 + random() % 60, s);
    else
      AddSpeltQuery(random, pieces, s);
    ExpectSameSpans(s, matched);
  }
  EXPECT_GT(matched.wide, 500) << matched.any;
}

} // namespace
} // namespace qorvane
