#include "PinyinCodeCli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qorvane {
namespace {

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
      {{"--options", "-1", "中国"}, "\n"},
      {{"--options", "0", "--max-len", "0", "中国"}, "\n"},
      {{"--options", "7", "你好，世界。"}, "NIHAO,SHIJIE?\n"},
      {{"--options", "4", "--", "-x 中"}, "-X Z\n"},
  };
  for (const auto& [args, out] : cases) {
    const CliRun run = RunWith(args);
    EXPECT_EQ(run.status, 0) << args.back();
    EXPECT_EQ(run.out, out) << args.back();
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
  EXPECT_EQ(run.out, "ZHONGGUO\nGUO\n");
  EXPECT_EQ(run.err, "pinyincode: line 2: invalid UTF-8 at byte 3, left out\n");
}

TEST(PinyinCodeCliTest, ReportsInvalidUtf8Argument) {
  const CliRun run = RunWith({"中", "\xC0\xAF", "国"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Z\nG\n");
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
      {"--max-len", "3", "中"},
      {"--encoding", "latin1"},
      {"--csv", "中"},
      {"--csv", "--tsv"},
      {"--column", "2"},
      {"--header"},
      {"--csv", "--column", "0"},
      {"--csv", "--column", "名称"},
      {"--csv", "--header-name", "代码"},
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
       {"--options", "--max-len", "--encoding", "gbk", "utf-8", "--csv",
        "--tsv", "--column", "--header", "--header-name"})
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

TEST(PinyinCodeCliTest, AddsACodeFieldToCsvRows) {
  const CliRun run = RunWith({"--csv", "--header", "--column", "名称"},
                             "编号,名称\r\n1,\"苹果,红\"\r\n2\r\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "编号,名称,拼音码\r\n1,\"苹果,红\",\"PG,H\"\r\n2\r\n");
  EXPECT_EQ(run.err, "pinyincode: row 3: no field 2, written unchanged\n");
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
