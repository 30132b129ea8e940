/*
 * Tests CodeCsvStream against a table of CSV inputs with the exact output and error report each
 * must give, then a GBK file and a header that lacks the named field. Each table case runs at
 * block sizes 1, 2, 5 and 65536, so a row, a quoted field or a CR LF split across reads must give
 * the same bytes as a single read.
 */
#include "cli/CsvStream.h"

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qorvane {
namespace {

using test::Gbk;

// One input and what it must give: an empty err means status 0 and nothing on err; otherwise the
// status is 1 and err holds that one report, after "pinyincode: " and ended by a newline.
struct CsvCase {
  const char* name;
  std::string input;
  std::string out;
  std::string err = ""; // the report of a row written unchanged
  CsvSettings csv = {};
  CodeSettings code = {};
};

// Settings without a header that code the 1-based field number column of each row, split at
// delimiter.
CsvSettings Column(std::size_t column, char delimiter = ',') {
  CsvSettings csv;
  csv.column = column;
  csv.delimiter = delimiter;
  return csv;
}

// Settings with a header row; an empty columnName leaves the field chosen by number, column 1 by
// default, and headerName is the added field's name in the header.
CsvSettings Header(std::string columnName = "",
                   std::string headerName = "拼音码") {
  CsvSettings csv;
  csv.header = true;
  csv.columnName = std::move(columnName);
  csv.headerName = std::move(headerName);
  return csv;
}

// A blank line is a row of one empty field, so it still gets a delimiter and an empty code; a
// quote still open at the end leaves that row and all that follows it unchanged, with no field
// added.
const CsvCase kCsvCases[] = {
    {"plain rows, LF and CR LF", "中国,1\r\n给亍,2\n",
     "中国,1,ZG\r\n给亍,2,GC\n"},
    {"quoted fields kept as they were", "\"中,国\",\"a\"\"b\",\"x\"\n",
     "\"中,国\",\"a\"\"b\",\"x\",\"Z,G\"\n"},
    {"line breaks inside quotes", "\"中\r\n国\",1\r\n\"给\n亍\",2",
     "\"中\r\n国\",1,\"Z\r\nG\"\r\n\"给\n亍\",2,\"G\nC\""},
    {"code quoted when it holds a quote", "\"\"\"中\"\"\"\n",
     "\"\"\"中\"\"\",\"\"\"Z\"\"\"\n"},
    {"spaces are part of a field", " 中 国 ,x\n", " 中 国 ,x, Z G \n"},
    {"second column", "1,中国,x\n2,,y\n", "1,中国,x,ZG\n2,,y,\n", "",
     Column(2)},
    {"short row gets an empty code", "1,中国\n2\n3,国\n",
     "1,中国,ZG\n2,\n3,国,G\n", "row 2: no field 2, its code left empty",
     Column(2)},
    {"blank line is one empty field", "中\n\r\n国\n", "中,Z\n,\r\n国,G\n"},
    {"unclosed quote at the end", "中,1\n\"国,2\n给,3", "中,1,Z\n\"国,2\n给,3",
     "row 2: quote not closed at the end of the input, written unchanged"},
    {"last row without a line end", "中,1\n国,2", "中,1,Z\n国,2,G"},
    {"header gets the field's name", "名称,数量\r\n苹果,3\r\n",
     "名称,数量,拼音码\r\n苹果,3,PG\r\n", "", Header()},
    {"header field by name", "编号,名称\n1,苹果\n",
     "编号,名称,代码\n1,苹果,PG\n", "", Header("名称", "代码")},
    {"header name quoted when it must be", "名称\n苹果\n",
     "名称,\"a,b\"\n苹果,PG\n", "", Header("", "a,b")},
    {"byte-order mark kept outside the first field",
     "\xEF\xBB\xBF名称,数量\r\n苹果,3\r\n",
     "\xEF\xBB\xBF名称,数量,拼音码\r\n苹果,3,PG\r\n", "", Header("名称")},
    {"tab-separated", "中\t\"国\tx\"\n", "中\t\"国\tx\"\tZ\n", "",
     Column(1, '\t')},
    {"commas are text in tab-separated", "中,国\t1\n", "中,国\t1\tZ,G\n", "",
     Column(1, '\t')},
    {"options",
     "你好，世界。\n",
     "你好，世界。,\"NIHAO,SHIJIE?\"\n",
     "",
     {},
     {7, INT32_MAX, false}},
    {"invalid UTF-8 in the coded field", "中\n\xFF\n", "中,Z\n\xFF,\n",
     "row 2: field 1: invalid UTF-8 at byte 1, its code left empty"},
    {"text after a closing quote is the field's", "\"特价\"苹果\n\"x\" ,1\n",
     "\"特价\"苹果,TJPG\n\"x\" ,1,x \n"},
    {"quote inside an unquoted field is text", "a\"b\"c,1\r\n中\"\n",
     "a\"b\"c,1,\"a\"\"b\"\"c\"\r\n中\",\"Z\"\"\"\n"},
    {"header field found without its spaces", "编号, 名称 \n1,苹果\n",
     "编号, 名称 ,拼音码\n1,苹果,PG\n", "", Header("名称")},
};

struct CsvRun {
  int status;
  std::string out;
  std::string err;
};

CsvRun CodeCsv(const CodeSettings& code, const CsvSettings& csv,
               const std::string& input, std::size_t blockSize) {
  std::istringstream in(input);
  std::ostringstream out, err;
  // Only the status is kept from the StreamResult; whether the run completed is not checked here.
  const int status = CodeCsvStream(code, csv, {blockSize, false}, in, out, err).status;
  return {status, out.str(), err.str()};
}

TEST(CsvStreamTest, CodesEveryCaseWhateverTheBlocks) {
  for (const CsvCase& c : kCsvCases)
    for (const std::size_t block : {1, 2, 5, 1 << 16}) {
      const CsvRun run = CodeCsv(c.code, c.csv, c.input, block);
      const std::string where =
          std::string(c.name) + ", block " + std::to_string(block);
      EXPECT_EQ(run.out, c.out) << where;
      EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << where;
      EXPECT_EQ(run.err, c.err.empty() ? "" : "pinyincode: " + c.err + "\n")
          << where;
    }
}

// Chinese spreadsheet programs save "CSV" in GBK.
TEST(CsvStreamTest, CodesGbkCsv) {
  // With gbk set, the header's names are compared byte for byte, so the wanted name and the added
  // name must be given in GBK too.
  CodeSettings gbk;
  gbk.gbk = true;
  const CsvRun run =
      CodeCsv(gbk, Header(Gbk("名称"), Gbk("拼音码")),
              Gbk("编号,名称\r\n1,\"苹果,大\"\r\n2,香蕉\r\n"), 3);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            Gbk("编号,名称,拼音码\r\n1,\"苹果,大\",\"PG,D\"\r\n2,香蕉,XJ\r\n"));
}

TEST(CsvStreamTest, RefusesAHeaderWithoutTheNamedField) {
  // Status 2 and empty output: nothing is written before the header is known to name the coded
  // field.
  const CsvRun run = CodeCsv({}, Header("名称"), "编号,数量\n1,2\n", 1 << 16);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("row 1: the header has no field '名称'"),
            std::string::npos)
      << run.err;
}

} // namespace
} // namespace qorvane
