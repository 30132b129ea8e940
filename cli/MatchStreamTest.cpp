/*
 * Tests MatchLineStream and MatchCsvStream against tables of cases. Search turns a query and a set
 * of bits into MatchSettings. SearchLines and SearchRows run a stream over string input and keep
 * its status, output and error text. Each table test runs every case under several block sizes, so
 * a block boundary falling anywhere must not change what is selected. A generated test checks
 * block searching against searching each line on its own with FindInvalidUtf8 and MatchesUtf8, and
 * two tests cover a header without the named field and an output that cannot be written.
 */
#include "cli/MatchStream.h"
#include "cli/CsvStream.h"

#include "testing/GbkLiteral.h"
#include <qorvane/CodePage936.h>

#include <gtest/gtest.h>

#include <sstream>

namespace qorvane {
namespace {

using test::Gbk;
using test::Repeat;

// What a case asks for besides its query, combined with bitwise or.
enum : unsigned {
  // Bits of a case's how field. kAtStart picks kMatchAtStart over kMatchAnywhere, and kInGb18030
  // sets gbk as well as fourByte, so a GB18030 case need not also set kInGbk.
  kInvert = 1,
  kCount = 2,
  kOnly = 4,
  kAtStart = 8,
  kInGbk = 16,
  kInGb18030 = 32,
};

// The parsed query is dereferenced without a check, so every query in the tables must be one that
// ParseMatchQuery accepts. For how = kInGb18030 | kOnly (32 + 4 = 36), gbk, fourByte and
// onlyMatching are true, invert and count false, and flags stays kMatchAnywhere.
MatchSettings Search(const std::string& query, unsigned how) {
  MatchSettings settings{*ParseMatchQuery(query)};
  settings.flags = how & kAtStart ? kMatchAtStart : kMatchAnywhere;
  settings.invert = (how & kInvert) != 0;
  settings.count = (how & kCount) != 0;
  settings.onlyMatching = (how & kOnly) != 0;
  settings.text.gbk = (how & (kInGbk | kInGb18030)) != 0;
  settings.text.fourByte = (how & kInGb18030) != 0;
  return settings;
}

// What one run gave: the grep-style status and everything written to out and err, each compared
// whole with the case.
struct SearchRun {
  int status;
  std::string out;
  std::string err;
};

// Runs MatchLineStream over input in blocks of blockSize bytes. interactive makes the stream read
// as from a terminal. Only the status of the StreamResult is kept.
SearchRun SearchLines(const MatchSettings& settings, const std::string& input,
                      std::size_t blockSize, bool interactive = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status =
      MatchLineStream(settings, {blockSize, interactive}, in, out, err).status;
  return {status, out.str(), err.str()};
}

// The same as SearchLines for CSV or TSV rows. These runs are never interactive.
SearchRun SearchRows(const MatchSettings& settings, const CsvSettings& csv,
                     const std::string& input, std::size_t blockSize) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status =
      MatchCsvStream(settings, csv, {blockSize, false}, in, out, err).status;
  return {status, out.str(), err.str()};
}

// One line case. input and out are raw bytes, so GBK cases build them with Gbk. err is compared
// after the test adds the program's prefix and a line end, so a case can expect at most one
// message line.
struct SearchCase {
  const char* name;
  std::string query;
  unsigned how;
  std::string input;
  std::string out;
  int status; // grep's: 0 when something was selected, 1 when nothing, 2
  std::string err = ""; // a line of it, when a line or row is named
};

// Every case runs with blocks of 1, 2, 3 and 7 bytes and a large one, and
// line by line as from a terminal: block ends fall inside GBK pairs, UTF-8
// sequences, CR LF and the byte-order mark, and lines run longer than a
// block.
const SearchCase kLineCases[] = {
    {"the lines that match", "cqhg", 0, "北京烤鸭\n重庆火锅\n", "重庆火锅\n",
     0},
    {"line ends kept, a last line without one", "bj", 0,
     "北京烤鸭\r\n上海\n老北京\r\n北京", "北京烤鸭\r\n老北京\r\n北京", 0},
    {"nothing matches", "shanghai", 0, "北京烤鸭\n重庆火锅\n", "", 1},
    {"an empty input", "bj", 0, "", "", 1},
    {"inverted", "bj", kInvert, "北京烤鸭\r\n重庆火锅\n上海", "重庆火锅\n上海",
     0},
    {"inverted, every line matches", "bj", kInvert, "北京\n老北京\n", "", 1},
    {"counted", "bj", kCount, "北京烤鸭\n重庆火锅\n老北京", "2\n", 0},
    {"counted, inverted", "bj", kCount | kInvert, "北京烤鸭\n重庆火锅\n老北京",
     "1\n", 0},
    {"counted, none", "sh", kCount, "北京烤鸭\n", "0\n", 1},
    {"only the match, with the line end", "jky", kOnly,
     "北京烤鸭\r\n重庆火锅\n烤鸭", "京烤鸭\r\n", 0},
    {"only the match, no line end", "qh", kOnly, "重庆火锅", "庆火", 0},
    {"only the match, spaces inside it kept", "15sj", kOnly,
     "iPhone 15 手机壳\n", "15 手机\n", 0},
    {"only the match, a prefix of the last syllable", "zhongg", kOnly,
     "在中国银行\n", "中国\n", 0},
    {"at the start", "bj", kAtStart, "老北京\n北京烤鸭\n“北京”烤鸭\n",
     "北京烤鸭\n“北京”烤鸭\n", 0},
    {"an empty query matches every line", "", 0, "a\n\n", "a\n\n", 0},
    {"an empty match prints nothing", "' '", kOnly, "a\n", "", 0},
    {"byte-order mark before the first line printed", "cq", 0,
     "\xEF\xBB\xBF北京\r\n重庆\r\n", "\xEF\xBB\xBF重庆\r\n", 0},
    {"byte-order mark is no character of the line", "bj", kAtStart | kOnly,
     "\xEF\xBB\xBF北京\n", "\xEF\xBB\xBF北京\n", 0},
    {"byte-order mark not written when nothing is", "cq", 0,
     "\xEF\xBB\xBF北京\n", "", 1},
    {"byte-order mark not counted", "bj", kCount, "\xEF\xBB\xBF北京\n", "1\n",
     0},
    {"a long line", "bj", kOnly, Repeat("上海", 100) + "北京\n重庆\n", "北京\n",
     0},
    {"invalid UTF-8 named, the other lines searched", "bj", 0,
     "北京\nab\xFF北京\n老北京\n", "北京\n老北京\n", 0,
     "line 2: invalid UTF-8 at byte 3, taken as not matching"},
    {"invalid UTF-8 is printed inverted", "bj", kInvert,
     "北京\nab\xFF北京\r\n老北京\n", "ab\xFF北京\r\n", 0,
     "line 2: invalid UTF-8 at byte 3, taken as not matching"},
    {"invalid UTF-8 only", "bj", 0, "\xC0\xAF北京", "", 1,
     "line 1: invalid UTF-8 at byte 1, taken as not matching"},
    {"start of a mark is text", "bj", 0, "\xEF\xBB\n北京", "北京", 0,
     "line 1: invalid UTF-8 at byte 1, taken as not matching"},
    {"GBK", "hg", kInGbk, Gbk("北京烤鸭\r\n重庆火锅\n"), Gbk("重庆火锅\n"), 0},
    {"GBK, only the match", "qh", kInGbk | kOnly, Gbk("重庆火锅\r\n"),
     Gbk("庆火\r\n"), 0},
    {"GBK, a byte that is no character breaks a run", "bj", kInGbk,
     Gbk("北") + "\xFF" + Gbk("京\n"), "", 1},
    {"GBK, a lone lead byte is one character", "j", kInGbk | kOnly,
     Gbk("北") + "\xD6" + "\n" + Gbk("京\n"), Gbk("京\n"), 0},
    {"GBK, digits after a lead byte", "2", kInGbk, "\x95\x32\x82\x36\n",
     "\x95\x32\x82\x36\n", 0},
    {"GB18030, a four-byte sequence is one character", "bj", kInGb18030 | kOnly,
     "\x95\x32\x82\x36" + Gbk("北京\n"), Gbk("北京\n"), 0},
    {"GB18030, no digits inside a four-byte sequence", "2", kInGb18030,
     "\x95\x32\x82\x36\n", "", 1},
    {"GB18030, a four-byte sequence breaks a run", "bj", kInGb18030,
     Gbk("北") + "\x95\x32\x82\x36" + Gbk("京\n"), "", 1},
    {"UTF-8, a character that GBK lacks breaks a run", "bj", 0, "北😀京\n", "",
     1},
};

// Each case runs ten times: five block sizes, each read as from a terminal and as not. where names
// the combination, so a failure shows which one broke. A block of 1 << 16 bytes holds any case's
// whole input at once.
TEST(MatchStreamTest, SearchesEveryCaseWhateverTheBlocks) {
  for (const SearchCase& c : kLineCases)
    for (const std::size_t block : {1, 2, 3, 7, 1 << 16})
      for (const bool interactive : {false, true}) {
        const SearchRun run =
            SearchLines(Search(c.query, c.how), c.input, block, interactive);
        const std::string where = std::string(c.name) + ", block " +
                                  std::to_string(block) +
                                  (interactive ? ", terminal" : "");
        EXPECT_EQ(run.out, c.out) << where;
        EXPECT_EQ(run.status, c.status) << where;
        // An empty err in the case means nothing at all may be written on err. Otherwise the
        // single line must match exactly.
        EXPECT_EQ(run.err, c.err.empty() ? "" : "pinyincode: " + c.err + "\n")
            << where;
      }
}

// CSV settings that search field number column, counted from 1 as Column(2) shows, split by
// delimiter, with no header.
CsvSettings Column(std::size_t column, char delimiter = ',') {
  CsvSettings csv;
  csv.column = column;
  csv.delimiter = delimiter;
  return csv;
}

// CSV settings that take the first row as a header and find the field by columnName. Header()
// leaves the name empty; the cases that use it have one field per row.
CsvSettings Header(std::string columnName = "") {
  CsvSettings csv;
  csv.header = true;
  csv.columnName = std::move(columnName);
  return csv;
}

// Row cases that leave csv out run with default CsvSettings. Their expected results show the first
// comma-separated field being searched.
struct RowCase {
  SearchCase search;
  CsvSettings csv = {};
};

const RowCase kRowCases[] = {
    {{"field by number, rows as they were", "cqhg", 0,
      "1,北京烤鸭\r\n2,\"重庆,火锅\"\r\n", "2,\"重庆,火锅\"\r\n", 0},
     Column(2)},
    {{"only the field is searched", "cq", 0, "北京,重庆\n", "", 1}},
    {{"field by name, the header kept", "cq", 0, "编号,名称\n1,北京\n2,重庆\n",
      "编号,名称\n2,重庆\n", 0},
     Header("名称")},
    {{"the header kept when nothing matches", "sh", 0, "名称\n北京\n", "名称\n",
      1},
     Header()},
    {{"header not counted", "bj", kCount, "名称\n北京\n老北京\n重庆", "2\n", 0},
     Header()},
    {{"inverted", "bj", kInvert, "北京,1\n重庆,2\r\n上海,3", "重庆,2\r\n上海,3",
      0}},
    {{"at the start of the field", "bj", kAtStart, "老北京\n北京\n", "北京\n",
      0}},
    {{"quotes of the field are passed over", "bj", 0, "\"北\"\"京\",1\n",
      "\"北\"\"京\",1\n", 0}},
    {{"line breaks inside quotes", "bjky", 0,
      "1,\"北京\r\n烤鸭\"\r\n2,重庆\r\n", "1,\"北京\r\n烤鸭\"\r\n", 0},
     Column(2)},
    {{"tab-separated", "cq", 0, "北京\t1\n重庆,x\t2\n", "重庆,x\t2\n", 0},
     Column(1, '\t')},
    {{"row without the field named", "bj", 0, "1,北京\n2\n", "1,北京\n", 0,
      "row 2: no field 2, taken as not matching"},
     Column(2)},
    {{"row without the field printed inverted", "bj", kInvert, "1,北京\n2\n",
      "2\n", 0, "row 2: no field 2, taken as not matching"},
     Column(2)},
    {{"invalid UTF-8 in the field named", "bj", 0, "\xFF,1\n北京,2\n",
      "北京,2\n", 0,
      "row 1: field 1: invalid UTF-8 at byte 1, taken as not matching"}},
    {{"invalid UTF-8 elsewhere passes", "bj", 0, "北京,\xFF\n", "北京,\xFF\n",
      0}},
    {{"quote still open at the end", "bj", kInvert, "重庆,1\n\"北京,2\n",
      "重庆,1\n\"北京,2\n", 0,
      "row 2: quote not closed at the end of the input, taken as not "
      "matching"}},
    {{"byte-order mark before the header", "bj", 0,
      "\xEF\xBB\xBF名称\r\n北京\r\n", "\xEF\xBB\xBF名称\r\n北京\r\n", 0},
     Header("名称")},
    {{"byte-order mark before the first row printed", "cq", 0,
      "\xEF\xBB\xBF北京\n重庆\n", "\xEF\xBB\xBF重庆\n", 0}},
    {{"GBK", "cq", kInGbk, Gbk("编号,名称\r\n1,北京\r\n2,重庆\r\n"),
      Gbk("编号,名称\r\n2,重庆\r\n"), 0},
     Header(Gbk("名称"))},
};

// Rows run with blocks of 1, 2, 5 and 1 << 16 bytes, never as from a terminal, so quotes, CR LF
// and byte-order marks fall across block ends.
TEST(MatchStreamTest, SearchesEveryRowCaseWhateverTheBlocks) {
  for (const RowCase& r : kRowCases) {
    const SearchCase& c = r.search;
    for (const std::size_t block : {1, 2, 5, 1 << 16}) {
      const SearchRun run =
          SearchRows(Search(c.query, c.how), r.csv, c.input, block);
      const std::string where =
          std::string(c.name) + ", block " + std::to_string(block);
      EXPECT_EQ(run.out, c.out) << where;
      EXPECT_EQ(run.status, c.status) << where;
      EXPECT_EQ(run.err, c.err.empty() ? "" : "pinyincode: " + c.err + "\n")
          << where;
    }
  }
}

// A header without the named field gives status 2 and no output. Only the start of the message is
// checked, because the message goes on to list the header's fields.
TEST(MatchStreamTest, AHeaderWithoutTheFieldIsAnError) {
  const SearchRun run =
      SearchRows(Search("bj", 0), Header("名称"), "编号\n北京\n", 1 << 16);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("row 1: the header has no field '名称'"),
            std::string::npos)
      << run.err;
}

// Blocks must select what the search of each line on its own selects, over
// lines of hanzi, ASCII and emoji, some broken, some past a block.
TEST(MatchStreamTest, BlocksSearchAsLinesDo) {
  // The pieces that lines are built from. The last three are not valid UTF-8, and the "\r" piece
  // can put a CR inside a line or just before its LF.
  const char* const pieces[] = {"北", "京",   "b",    " ",        "😀",
                                "\r", "烤鸭", "\xFF", "\xE4\xB8", "\xC0\xAF"};
  const MatchSettings settings = Search("bjk", 0);
  std::string text, expected;
  unsigned state = 1;
  for (int line = 1; line <= 400; ++line) {
    std::string body;
    const int length = line % 7 == 0 ? 300 : line % 13;
    for (int i = 0; i < length; ++i) {
      // An unsigned linear congruential step from seed 1 makes the same text on every run.
      // Unsigned arithmetic wraps instead of overflowing, and (state >> 16) takes the state's
      // higher bits to pick a piece.
      state = state * 1103515245 + 12345;
      // The broken pieces can be drawn only on lines where line % 8 == 3 (3, 11, 19 and so on).
      // Every other line picks from the first seven pieces.
      const unsigned kinds = line % 8 == 3 ? 10 : 7; // broken pieces too
      body += pieces[(state >> 16) % kinds];
    }
    // Every third line ends in CR LF. On the others, a body that ends with the "\r" piece also
    // reads as a CR LF line, which the next lines account for.
    const std::string end = line % 3 == 0 ? "\r\n" : "\n";
    text += body + end;
    // A CR before the LF is the line end's, not the line's.
    const std::string_view searched =
        end == "\n" && body.ends_with('\r')
            ? std::string_view(body).substr(0, body.size() - 1)
            : std::string_view(body);
    // A line is expected only when the part that is searched is valid UTF-8 and matches, because
    // an invalid line is taken as not matching. A selected line is expected whole, with its body
    // and line end.
    if (FindInvalidUtf8(searched) == std::string_view::npos &&
        MatchesUtf8(searched, settings.query))
      expected += body + end;
  }
  // Stops the test if nothing in the text matches, since an output that selects nothing would then
  // pass.
  ASSERT_FALSE(expected.empty());
  // Blocks of 1, 4, 64 and 1000 bytes must all give the same output. The status must be 0 because
  // at least one line is selected.
  for (const std::size_t block : {1, 4, 64, 1000}) {
    const SearchRun run = SearchLines(settings, text, block);
    EXPECT_EQ(run.out, expected) << block;
    EXPECT_EQ(run.status, 0) << block;
  }
}

// badbit is set before the run, so every write fails. Even though the one line matches, the status
// is 2 and err holds exactly one message.
TEST(MatchStreamTest, OutputThatCannotBeWrittenIsAnError) {
  std::istringstream in("北京\n");
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(MatchLineStream(Search("bj", 0), {}, in, out, err).status, 2);
  EXPECT_EQ(err.str(), "pinyincode: cannot write the output\n");
}

} // namespace
} // namespace qorvane
