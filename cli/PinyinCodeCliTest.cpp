#include "cli/PinyinCodeCli.h"

#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/Encoding.h"

#include "testing/GbkLiteral.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qorvane {
namespace {

// Linux opens a directory and fails at its first read; Windows does not
// open it.
#ifdef _WIN32
const std::string kDirectoryReason = std::strerror(EACCES);
const std::string kDirectoryInput = "cannot read it: " + kDirectoryReason;
#else
const std::string kDirectoryReason = std::strerror(EISDIR);
const std::string kDirectoryInput =
    "cannot read the input: " + kDirectoryReason;
#endif

using test::Gbk;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

CliRun RunWith(const std::vector<std::string>& args,
               const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunCli(args, in, out, err);
  return {status, out.str(), err.str()};
}

// A run of the command on an input in some encoding and the output that
// it gives, for the tables of encodings.
struct EncodingCase {
  const char* name;
  std::vector<std::string> args;
  std::string input, out;
};

std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string carry, out;
  AppendUtf16FromUtf8(utf8, bigEndian, true, carry, out);
  return out;
}

TEST(PinyinCodeCliTest, ConvertsEachArgumentOnALine) {
  const CliRun run = RunWith({"中国", "给亍", "中国abc 123"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ZG\nGC\nZGabc 123\n");
  EXPECT_EQ(run.err, "");
}

TEST(PinyinCodeCliTest, CodesWithOptionsAndLimit) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--options", "1", "中国"}, "ZHONGGUO\n"},
      {{"--options=1", "--max-len=3", "中国"}, "ZHO\n"},
      {{"--options", "7", "你好，世界。"}, "NIHAO,SHIJIE?\n"},
      {{"--options", "4", "--", "-x 中"}, "-X Z\n"},
  };
  for (const auto& [args, out] : cases) {
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.status, 0) << args.back();
    EXPECT_EQ(run.out, out) << args.back();
  }
}

// The reading modes, one text per argument or per line of input: names
// read each line as a name of its own, so the surname rule applies to every
// line, not only to the first of a block.
TEST(PinyinCodeCliTest, CodesInEachReadingMode) {
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  };
  const Case cases[] = {
      {{"重庆银行"}, "", "ZQYX\n"},
      {{"--readings", "legacy", "重庆银行"}, "", "ZQYX\n"},
      {{"--readings", "phrases", "重庆银行"}, "", "CQYH\n"},
      {{"--readings=phrases", "--options", "1", "重庆银行"},
       "",
       "CHONGQINGYINHANG\n"},
      {{"--readings", "names", "单雄信"}, "", "SXX\n"},
      {{"--readings", "names"}, "单雄信\r\n单雄信\n欧阳修", "SXX\r\nSXX\nOYX"},
      {{"--readings", "phrases", "--encoding", "gbk"},
       "\xD6\xD8\xC7\xEC\n",
       "CQ\n"}, // 重庆 in GBK
      {{"--readings", "all", "重庆"}, "", "ZQ,CQ\n"},
      {{"--csv", "--readings", "phrases"}, "重庆银行,1\n", "重庆银行,1,CQYH\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
}

TEST(PinyinCodeCliTest, UserDictionaryComesFirstAndABadLineStopsBeforeCoding) {
  const std::string dir = testing::TempDir();
  const std::string good = dir + "/good.txt", bad = dir + "/bad.txt";
  std::ofstream(good) << "# our own words\n长大\tzhang da\n银行\tyin xing\n"
                         "佛山\tfo shan\n";
  std::ofstream(bad) << "长大\tzhang da\n乐园\tle\n";

  CliRun run = RunWith({"--readings", "phrases", "--dictionary", good, "长大"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ZD\n");
  // The user's 银行 before the built-in 中国银行, and a syllable that the
  // legacy table lacks.
  run = RunWith({"--readings", "phrases", "--dictionary", good},
                "中国银行\n佛山\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ZGYX\nFS\n");
  run = RunWith({"--readings", "phrases", "--options", "1", "--dictionary",
                 good, "佛山"});
  EXPECT_EQ(run.out, "FOSHAN\n");

  run = RunWith({"--readings", "phrases", "--dictionary", bad}, "长大\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(bad + ": line 2: "), std::string::npos) << run.err;

  run = RunWith({"--dictionary", good, "长大"});
  EXPECT_EQ(run.status, 2) << "a dictionary means nothing to the legacy code";
  run = RunWith({"--readings", "pinyin", "长大"});
  EXPECT_EQ(run.status, 2);
  run = RunWith(
      {"--readings", "phrases", "--dictionary", dir + "/none.txt", "长大"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

// The dictionary is read in its own encoding, found by itself unless named,
// whatever the encoding of the text; it reads 重庆 as ZQ, not the built-in
// CQ. A file that cannot be read is named with the system's reason.
TEST(PinyinCodeCliTest, ReadsTheDictionaryInItsOwnEncoding) {
  const std::string dir = testing::TempDir();
  const std::string gbk = dir + "/gbk-words.txt",
                    bom = dir + "/bom-words.txt",
                    twice = dir + "/twice-words.txt",
                    none = dir + "/no-such-words.txt";
  std::ofstream(gbk, std::ios::binary) << "\xD6\xD8\xC7\xEC\tzhong4 qing4\n";
  std::ofstream(bom, std::ios::binary) << "\xEF\xBB\xBF重庆\tzhòng qìng\r\n";
  std::ofstream(twice, std::ios::binary)
      << "重庆\tchong qing\n重庆\tzhong qing\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--dictionary", gbk}, "重庆\n", 0, "ZQ\n", ""},
      {{"--dictionary", gbk, "--dictionary-encoding", "GB2312"},
       "重庆\n", 0, "ZQ\n", ""},
      {{"--dictionary", bom, "--encoding", "gbk"}, "\xD6\xD8\xC7\xEC\n", 0,
       "ZQ\n", ""},
      {{"--dictionary", gbk, "--dictionary-encoding", "utf8"}, "重庆\n", 2,
       "", "pinyincode: " + gbk + ": line 1: the phrase is not valid UTF-8\n"},
      {{"--dictionary", twice}, "重庆\n", 0, "ZQ\n",
       "pinyincode: " + twice +
           ": line 2: '重庆' is also on line 1; line 2 is used\n"},
      {{"--dictionary", none}, "重庆\n", 2, "",
       "pinyincode: " + none + ": No such file or directory\n"},
      {{"--dictionary", dir}, "重庆\n", 2, "",
       "pinyincode: " + dir + ": " + kDirectoryReason + "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--readings", "phrases"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunWith(args, c.input);
    EXPECT_EQ(run.status, c.status) << c.args[1];
    EXPECT_EQ(run.out, c.out) << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
}

TEST(PinyinCodeCliTest, KeepsEachLineEndOfStandardInput) {
  const CliRun run = RunWith({}, "中国\r\n给亍\n\n中国abc 123");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ZG\r\nGC\n\nZGabc 123");
}

TEST(PinyinCodeCliTest, ReportsInvalidUtf8LineAndGoesOn) {
  const CliRun run = RunWith({"--options", "1"}, "中国\nab\xFF\n国\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "ZHONGGUO\n\nGUO\n");
  EXPECT_EQ(run.err,
            "pinyincode: line 2: invalid UTF-8 at byte 3, its code left empty\n");
}

TEST(PinyinCodeCliTest, ReportsInvalidUtf8Argument) {
  const CliRun run = RunWith({"中", "\xC0\xAF", "国"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Z\n\nG\n");
  EXPECT_NE(run.err.find("argument 2: invalid UTF-8 at byte 1"),
            std::string::npos);
}

TEST(PinyinCodeCliTest, Utf8BoundaryMarksWhatItCannotCarry) {
  // An emoji is no GBK: it enters as "?"; with --options 4 it is kept.
  EXPECT_EQ(RunWith({"--options", "4", "a😀"}).out, "A?\n");
  // 0xD6 alone is kept by the initials code and is no GBK on the way out.
  EXPECT_EQ(RunWith({"--encoding", "gbk"}, "a\xD6").out, "a\xD6");
  EXPECT_EQ(RunWith({}, "€").out, "€");
}

TEST(PinyinCodeCliTest, GbkPassesEveryByteButLf) {
  const std::string input("\xD6\xD0\0\xB9\xFA\r\n\xB8\xF8\xD8\xA1", 11);
  const CliRun run = RunWith({"--encoding", "gbk"}, input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("Z\0G\r\nGC", 7));
}

TEST(PinyinCodeCliTest, RefusesBadCommandLines) {
  const std::vector<std::string> bad[] = {
      {"--bogus"},
      {"--options"},
      {"--options", "x"},
      {"--options", "2147483648"},
      {"--options", "9", "中"},
      {"--options", "-1", "中"},
      {"--options", "1", "--max-len", "0", "中"},
      {"-i"},
      {"-i", "a.txt", "中"},
      {"--encoding", "utf-32"},
      {"--max-len", "3", "中"},
      {"--encoding", "latin1"},
      {"--csv", "中"},
      {"--csv", "--tsv"},
      {"--column", "2"},
      {"--header"},
      {"--csv", "--column", "0"},
      {"--csv", "--column", "名称"},
      {"--csv", "--header-name", "代码"},
      {"--dictionary-encoding", "gbk", "--readings", "phrases", "中"},
      {"--readings", "phrases", "--dictionary", "x.txt",
       "--dictionary-encoding", "latin1"},
      {"--count"},
      {"--invert-match", "--csv"},
      {"--match"},
      {"--match", "bj", "北京"},
      {"--match", "bj", "--options", "1"},
      {"--match", "bj", "--max-len", "3", "--options", "1"},
      {"--match", "bj", "--readings", "legacy"},
      {"--match", "bj", "--readings", "phrases", "--dictionary", "x.txt"},
      {"--match", "bj", "--csv", "--header", "--header-name", "代码"},
      {"--match", "bj", "--only-matching", "--invert-match"},
      {"--match", "bj", "--only-matching", "--count"},
      {"--match", "bj", "--only-matching", "--tsv"},
      {"--match", "bj", "--column", "2"},
  };
  for (const auto& args : bad) {
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST(PinyinCodeCliTest, HelpNamesEveryFlag) {
  const CliRun run = RunWith({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* flag :
       {"--options", "--max-len", "--encoding", "gbk", "utf-8", "gb18030",
        "utf-16", "--input", "--output", "--csv", "--tsv", "--column",
        "--header", "--header-name", "--readings", "--dictionary",
        "--dictionary-encoding", "--match", "--match-start", "--invert-match",
        "--count", "--only-matching", "--version"})
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

// Every option of the table is in --help by all its names, with its
// help; one without a value refuses "=value", one with a value refuses
// to come last without it.
TEST(PinyinCodeCliTest, HelpAndParserFollowTheOptionTable) {
  const std::string help = RunWith({"--help"}).out;
  for (const CliOption& option : CliOptions()) {
    const std::string name(option.longName);
    EXPECT_NE(help.find(name), std::string::npos) << name;
    if (!option.shortName.empty()) {
      EXPECT_NE(help.find(std::string(option.shortName) + ", " + name),
                std::string::npos)
          << name;
    }
    // The help's first words, which no wrap splits.
    EXPECT_NE(help.find(option.help.substr(0, 12)), std::string::npos) << name;
    const CliRun run =
        RunWith(option.value.empty() ? std::vector<std::string>{name + "=x"}
                                     : std::vector<std::string>{name});
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err.find("pinyincode: "), 0u) << name;
  }
}

TEST(PinyinCodeCliTest, AddsACodeFieldToCsvRows) {
  const CliRun run = RunWith({"--csv", "--header", "--column", "名称"},
                             "编号,名称\r\n1,\"苹果,红\"\r\n2\r\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "编号,名称,拼音码\r\n1,\"苹果,红\",\"PG,H\"\r\n2,,\r\n");
  EXPECT_EQ(run.err, "pinyincode: row 3: no field 2, its code left empty\n");
}

// Under a header, the code stands under its name whatever the row's width:
// a short row is filled up to the header's width first; a longer row keeps
// its own fields, the code after them.
TEST(PinyinCodeCliTest, PutsTheCodeUnderTheHeadersNameInShortRows) {
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  };
  const Case cases[] = {
      {{"--csv", "--header", "--column", "名称"},
       "编号,名称,规格\n5,苹果\n6,香蕉,1kg\n7,梨,2kg,特价\n",
       "编号,名称,规格,拼音码\n5,苹果,,PG\n6,香蕉,1kg,XJ\n7,梨,2kg,特价,L\n"},
      {{"--tsv", "--header"},
       "名称\t规格\t产地\r\n苹果\r\n",
       "名称\t规格\t产地\t拼音码\r\n苹果\t\t\tPG\r\n"},
      // Without a header nothing tells the width: the code ends the row.
      {{"--csv", "--column", "2"}, "5,苹果\n6,香蕉,1kg\n",
       "5,苹果,PG\n6,香蕉,1kg,XJ\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    EXPECT_EQ(run.out, c.out) << c.input;
    EXPECT_EQ(run.err, "") << c.input;
  }
}

// The encoding of the input is found from its start and the output written
// in it: each case's input and output in the same encoding.
TEST(PinyinCodeCliTest, WritesTheOutputInTheInputsEncoding) {
  const std::string ascii = test::Repeat("ab,1\n", 20000); // past 64 KiB
  const std::string asciiCode = test::Repeat("ab,1,ab\n", 20000);
  const EncodingCase cases[] = {
      {"UTF-8", {}, "北京烤鸭\n", "BJKY\n"},
      {"UTF-8 with a mark", {"--csv"}, "\xEF\xBB\xBF名称\r\n", "\xEF\xBB\xBF名称,MC\r\n"},
      {"GBK", {}, Gbk("北京烤鸭\r\n中国"), "BJKY\r\nZG"},
      {"GBK CSV named in Chinese", {"--csv", "--header", "--column", "客户名称"},
       Gbk("编号,客户名称\r\n1,北京烤鸭\r\n"),
       Gbk("编号,客户名称,拼音码\r\n1,北京烤鸭,BJKY\r\n")},
      {"GBK CSV, header name given", {"--csv", "--header", "--header-name", "代码"},
       Gbk("名称\n苹果\n"), Gbk("名称,代码\n苹果,PG\n")},
      {"ASCII start, then GBK", {"--csv"}, ascii + Gbk("苹果,2\n"),
       asciiCode + Gbk("苹果,2,PG\n")},
      {"GB18030 four-byte sequence", {"--options", "6"},
       Gbk("中") + "\x95\x32\x82\x36" + Gbk("国\n"), "Z?G\n"},
      {"forced GB18030", {"--encoding", "GB18030"},
       "\x95\x32\x82\x36" + Gbk("国"), "?G"},
      {"UTF-16 LE with a mark", {"--tsv"},
       Utf16("\xEF\xBB\xBF名称\t数量\r\n苹果\t3\r\n", false),
       Utf16("\xEF\xBB\xBF名称\t数量\tMC\r\n苹果\t3\tPG\r\n", false)},
      {"UTF-16 BE with a mark", {}, Utf16("\xEF\xBB\xBF中国😀\n", true),
       Utf16("\xEF\xBB\xBFZG?\n", true)},
      {"forced UTF-16 without a mark", {"--encoding", "utf-16"},
       Utf16("中国\n", false), Utf16("ZG\n", false)},
      {"arguments in GBK", {"--encoding", "cp936", "北京"}, "", Gbk("BJ\n")},
  };
  for (const EncodingCase& c : cases) {
    const CliRun run = RunWith(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

TEST(PinyinCodeCliTest, NamesTheFirstBadLinesAndHintsAtTheEncoding) {
  const std::string gbkLines = test::Repeat(Gbk("北京烤鸭\n"), 30);
  CliRun run = RunWith({"--encoding", "utf-8"}, gbkLines);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string(30, '\n')) << "a line for each line";
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 11) << run.err;
  EXPECT_NE(run.err.find("line 10: invalid UTF-8 at byte 1"), std::string::npos);
  EXPECT_NE(run.err.find("30 lines refused in all, the first 10 named above; "
                         "the input looks like GBK: --encoding gbk\n"),
            std::string::npos)
      << run.err;

  run = RunWith({"--encoding", "gbk"}, "小米冰箱 1L\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("the input looks like UTF-8"), std::string::npos);
}

TEST(PinyinCodeCliTest, RefusesAHeaderWithoutTheFieldAndListsItsFields) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--csv", "--header", "--column", "名称"},
       "the header has no field '名称'; its fields are '编号', '客户名称'"},
      {{"--csv", "--header", "--column", "3"},
       "--column 3 is beyond the header, whose fields are '编号', '客户名称'"},
  };
  for (const auto& [args, message] : cases) {
    const CliRun run = RunWith(args, Gbk("编号,客户名称\n1,北京\n"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("row 1: " + message), std::string::npos) << run.err;
  }
}

// --match searches as grep does, with grep's exit status: 0 when a line was
// printed, 1 when none was, 2 on an error.
TEST(PinyinCodeCliTest, SearchesTheInputWithGrepsStatus) {
  const std::string dir = testing::TempDir();
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out, err;
  };
  const std::string query = "character 3 of the query, '-', is no hanzi, "
                            "ASCII letter, digit, space or apostrophe";
  const Case cases[] = {
      {{"--match", "cqhg"}, "北京烤鸭\n重庆火锅\n", 0, "重庆火锅\n", ""},
      {{"--match=zqhg", "--only-matching"}, "北京烤鸭\n重庆火锅\n", 0,
       "重庆火锅\n", ""},
      {{"--match", "shanghai"}, "北京烤鸭\n重庆火锅\n", 1, "", ""},
      {{"--match", "bj", "--invert-match", "--count"}, "北京\n重庆\n", 0,
       "1\n", ""},
      {{"--match", "bj", "--match-start"}, "老北京\n北京\n", 0, "北京\n", ""},
      {{"--match", "bj", "--count"}, "重庆\n", 1, "0\n", ""},
      {{"--match", "bj"}, "北京\n\xFF\n", 0, "北京\n",
       "pinyincode: line 2: invalid UTF-8 at byte 1, taken as not matching\n"},
      {{"--match", "bj-ky"}, "北京烤鸭\n", 2, "",
       "pinyincode: --match 'bj-ky': " + query + " (see pinyincode --help)\n"},
      {{"--match", "bj", "-i", dir + "/none.txt"}, "", 2, "",
       "pinyincode: " + dir +
           "/none.txt: cannot read it: No such file or directory\n"},
      {{"--match", "bj", "--csv", "--header", "--column", "名称"}, "编号\n", 2,
       "",
       "pinyincode: row 1: the header has no field '名称'; its fields are "
       "'编号' (see pinyincode --help)\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.args[1];
    EXPECT_EQ(run.out, c.out) << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
  // A read that fails is an error too, whatever was found before it.
  const CliRun run = RunWith({"--match", "bj", "-i", dir});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(kDirectoryInput), std::string::npos) << run.err;
}

// The search finds the encoding as the coder does and writes the lines in
// it; a count is ASCII.
TEST(PinyinCodeCliTest, SearchesInTheInputsEncoding) {
  const EncodingCase cases[] = {
      {"GBK", {"--match", "cq"}, Gbk("北京烤鸭\r\n重庆火锅\r\n"),
       Gbk("重庆火锅\r\n")},
      {"GBK CSV by a field's name",
       {"--match", "bjky", "--csv", "--header", "--column", "客户名称"},
       Gbk("编号,客户名称\r\n1,北京烤鸭\r\n2,重庆火锅\r\n"),
       Gbk("编号,客户名称\r\n1,北京烤鸭\r\n")},
      {"GB18030", {"--match", "gj", "--only-matching"},
       Gbk("中") + "\x95\x32\x82\x36" + Gbk("国家\n"), Gbk("国家\n")},
      {"UTF-16 with a mark", {"--match", "cq"},
       Utf16("\xEF\xBB\xBF北京\r\n重庆\r\n", true),
       Utf16("\xEF\xBB\xBF重庆\r\n", true)},
      {"UTF-16, counted", {"--match", "cq", "--count"},
       Utf16("\xEF\xBB\xBF北京\r\n重庆\r\n", false), "1\n"},
  };
  for (const EncodingCase& c : cases) {
    const CliRun run = RunWith(c.args, c.input);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

// A query is parsed as in every front-end: hanzi take themselves, in UTF-8
// and in GBK input alike, and a refused character is named by its place
// counted in characters from 1 and shown as itself, as the core names it.
TEST(PinyinCodeCliTest, ParsesTheQueryAsEveryFrontEndDoes) {
  struct Case {
    std::string query, input;
    int status;
    std::string out, err;
  };
  const auto refused = [](const std::string& query, const std::string& why) {
    return "pinyincode: --match '" + query + "': " + why +
           " (see pinyincode --help)\n";
  };
  const Case cases[] = {
      {"中g", "中国\n中國\n重庆\n", 0, "中国\n中國\n", ""},
      {"中国", "中国\n中國\n", 0, "中国\n", ""},
      {"中g", Gbk("北京\r\n中国\r\n"), 0, Gbk("中国\r\n"), ""},
      {"bj烤y", "北京烤鸭\n北京考研\n", 0, "北京烤鸭\n", ""},
      {"zg-yh", "中国银行\n", 2, "",
       refused("zg-yh", "character 3 of the query, '-', is no hanzi, ASCII "
                        "letter, digit, space or apostrophe")},
      {"北京-ky", "北京烤鸭\n", 2, "",
       refused("北京-ky", "character 3 of the query, '-', is no hanzi, ASCII "
                          "letter, digit, space or apostrophe")},
      {"zg。", "中国。\n", 2, "",
       refused("zg。", "character 3 of the query, U+3002, is no hanzi, "
                       "ASCII letter, digit, space or apostrophe")},
      {"zg\xFF", "中国\n", 2, "",
       refused("zg\xFF", "character 3 of the query, 0xFF, is no hanzi, "
                         "ASCII letter, digit, space or apostrophe")},
      {std::string(256, 'a'), "a\n", 2, "",
       refused(std::string(256, 'a'),
               "the query has more than 255 letters and digits")},
  };
  for (const Case& c : cases) {
    const CliRun run = RunWith({"--match", c.query}, c.input);
    EXPECT_EQ(run.status, c.status) << c.query;
    EXPECT_EQ(run.out, c.out) << c.query;
    EXPECT_EQ(run.err, c.err) << c.query;
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// -o writes a file beside the named one and renames it only when the run
// has written every row: a refused header leaves the old file as it was.
TEST(PinyinCodeCliTest, ReplacesTheOutputFileOnlyWhenEveryRowIsWritten) {
  // A folder of its own: other tests, run at the same time, write their
  // temporary files into the shared one.
  const std::string dir = testing::TempDir() + "/ReplacesTheOutputFileOnly";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/goods.csv", out = dir + "/coded.csv";
  std::ofstream(in, std::ios::binary) << "名称\n苹果\n";
  std::ofstream(out, std::ios::binary) << "the good old file\n";

  CliRun run = RunWith({"--csv", "--header", "--column", "编号", "-i", in, "-o", out});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(ReadFile(out), "the good old file\n");
  EXPECT_NE(run.err.find(out + " is left as it was"), std::string::npos);

  run = RunWith({"--csv", "--header", "--input", in, "--output", out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(out), "名称,拼音码\n苹果,PG\n");

  // A read that fails stops the run: what was written is not kept.
  run = RunWith({"-i", dir, "-o", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(kDirectoryInput), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(out), "名称,拼音码\n苹果,PG\n");

  run = RunWith({"-i", dir + "/none.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none.csv: cannot read it: No such file or directory"),
            std::string::npos)
      << run.err;
  // No temporary file is left behind.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(dir))
    files += entry.path().string().find(".pinyincode-") != std::string::npos;
  EXPECT_EQ(files, 0u);
}

// A search that finds nothing has still read the whole input: the file is
// replaced, empty; one that fails leaves it as it was.
TEST(PinyinCodeCliTest, ReplacesTheOutputFileWhenTheSearchEnds) {
  const std::string dir = testing::TempDir();
  const std::string in = dir + "/names.txt", out = dir + "/found.txt";
  std::ofstream(in, std::ios::binary) << "北京\n重庆\n";
  std::ofstream(out, std::ios::binary) << "the good old file\n";

  CliRun run = RunWith({"--match", "bj", "-i", dir, "-o", out});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(ReadFile(out), "the good old file\n");
  run = RunWith({"--match", "cq", "-i", in, "-o", out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(out), "重庆\n");
  run = RunWith({"--match", "sh", "-i", in, "-o", out});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(ReadFile(out), "");
}

TEST(PinyinCodeCliTest, TellsItsVersion) {
  const CliRun run = RunWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("pinyincode 1.")) << run.out;
}

TEST(PinyinCodeCliTest, FailsWhenOutputCannotBeWritten) {
  std::istringstream in("中国\n");
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunCli({}, in, out, err), 1);
  EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}

} // namespace
} // namespace qorvane
