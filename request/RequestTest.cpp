/*
 * Checks the request layer against the core functions it wraps. Each row of the boundary-case
 * table is coded through the UTF-8, GBK and UTF-16 entries and through the two-call buffer path.
 * ReadCases parses the rows, using ReadText to build both text forms, and CoreGbk and
 * ThroughBuffer give the results the rows are compared with. The other tests cover refused
 * requests, a buffer result larger than the kept scratch, and size queries followed by calls for
 * another text or dictionary. They also cover per-thread results, query parse errors, UTF-16 match
 * spans and the wording of messages.
 */
#include <qorvane/Request.h>

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include "codepage/Utf8Char.h"
#include "request/Utf16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace qorvane {
namespace {

// A row of testing/cases/boundary_cases.tsv: the request and the text, in
// UTF-8 (which may be invalid) and, where it has one, in UTF-16.
struct Case {
  // The file line of the row, shown by SCOPED_TRACE when a check fails.
  int line = 0;
  CodeRequest request;
  std::string utf8;
  // Left empty when the row has a \x escape, since a raw byte has no UTF-16 form.
  std::optional<std::u16string> utf16;
};

// The text of a row: its escapes read, the rest UTF-8 as it stands.
void ReadText(std::string_view escaped, Case& row) {
  std::u16string utf16;
  bool hasUtf16 = true;
  for (std::size_t i = 0; i < escaped.size();) {
    char32_t c;
    if (escaped[i] == '\\' && i + 1 < escaped.size()) {
      const char e = escaped[i + 1];
      const auto hex = [&](std::size_t n) {
        c = static_cast<char32_t>(
            std::stoul(std::string(escaped.substr(i + 2, n)), nullptr, 16));
        i += 2 + n;
      };
      if (e == 'x') {
        hex(2);
        // The byte goes into utf8 raw, so the text may become invalid UTF-8; continue skips
        // AppendUtf8 and the UTF-16 side.
        row.utf8 += static_cast<char>(c);
        hasUtf16 = false;
        continue;
      }
      if (e == 'u')
        hex(4);
      else if (e == 'U')
        hex(8);
      else {
        // n, t, r and 0 stand for control characters; any other escaped character stands for
        // itself, so a doubled backslash gives one backslash.
        c = e == 'n' ? U'\n' : e == 't' ? U'\t' : e == 'r' ? U'\r' : e == '0' ? U'\0' : e;
        i += 2;
      }
    } else {
      // DecodeUtf8 returns 0 on a bad sequence; the check flags the row, and the one-byte step
      // keeps the loop moving.
      const std::size_t n = DecodeUtf8(escaped, i, c); // the file is UTF-8
      EXPECT_GT(n, 0u) << escaped;
      i += n == 0 ? 1 : n;
    }
    AppendUtf8(c, row.utf8);
    // A code point past the BMP becomes a surrogate pair: U+1F600 gives 0xD83D then 0xDE00.
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
  if (hasUtf16)
    row.utf16 = utf16;
}

// Blank lines and lines starting with '#' are skipped; the first four tab fields are kind,
// options, maxLen and mode, and the rest of the line is the text.
std::vector<Case> ReadCases() {
  std::ifstream file(QORVANE_BOUNDARY_CASES);
  EXPECT_TRUE(file) << QORVANE_BOUNDARY_CASES;
  std::vector<Case> cases;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string> fields;
    std::stringstream in(line);
    // Stops after four fields, so a tab inside the text stays part of it.
    for (std::string field; fields.size() < 4 && std::getline(in, field, '\t');)
      fields.push_back(field);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(fields.size(), 4u) << "line " << number;
    Case row;
    row.line = number;
    // Any kind name other than "initials" or "code" becomes the search key.
    row.request.kind = fields[0] == "initials" ? CodeKind::kInitials
                       : fields[0] == "code"   ? CodeKind::kPinyinCode
                                               : CodeKind::kSearchKey;
    row.request.options = std::stoi(fields[1]);
    // "-" stands for no length limit.
    row.request.maxLen = fields[2] == "-" ? INT32_MAX : std::stoi(fields[2]);
    const std::optional<ReadingMode> mode = ReadingModeFromName(fields[3]);
    EXPECT_TRUE(mode) << "line " << number;
    // An unknown mode name fails the check, but the row still runs in legacy mode.
    row.request.mode = mode.value_or(ReadingMode::kLegacy);
    ReadText(text, row);
    cases.push_back(row);
  }
  // Keeps a missing or truncated table from passing with few or no rows.
  EXPECT_GT(cases.size(), 40u);
  return cases;
}

// The core's own code of GBK text, by the functions the request wraps.
std::string CoreGbk(const CodeRequest& r, std::string_view gbk) {
  switch (r.kind) {
  case CodeKind::kInitials:
    return r.mode == ReadingMode::kLegacy ? ConvertToInitials(gbk)
                                          : ConvertToInitials(gbk, r.mode);
  case CodeKind::kPinyinCode:
    return r.mode == ReadingMode::kLegacy
               ? GetPinyinCode(gbk, r.options, r.maxLen)
               : GetPinyinCode(gbk, r.options, r.maxLen, r.mode);
  case CodeKind::kSearchKey:
    return SearchKeyGbk(gbk);
  }
  return {};
}

// The size query then the call, as a C caller makes them.
std::string ThroughBuffer(const CodeRequest& r, TextEncoding encoding,
                          std::string_view text, std::ptrdiff_t& status) {
  // A null buffer of size 0 asks only for the length; a negative status is passed back and the
  // result is empty.
  status = CodeIntoBuffer(r, encoding, text, nullptr, 0);
  if (status < 0)
    return {};
  // One extra byte for the terminator, and '#' fill so that a short write or a missing NUL shows.
  std::string out(static_cast<std::size_t>(status) + 1, '#');
  const std::ptrdiff_t again =
      CodeIntoBuffer(r, encoding, text, out.data(), out.size());
  EXPECT_EQ(again, status);
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

TEST(Request, EveryCaseInEveryEncodingGivesTheCoresCode) {
  for (const Case& row : ReadCases()) {
    SCOPED_TRACE("boundary_cases.tsv line " + std::to_string(row.line));
    const CodeRequest& r = row.request;
    const std::size_t invalid = FindInvalidUtf8(row.utf8);
    const bool key = r.kind == CodeKind::kSearchKey;

    // The "kept" prefix checks that the entry appends rather than overwrites, and that a refusal
    // leaves the string as it was.
    std::string utf8Code = "kept";
    std::size_t at = 0;
    const CodeStatus status = AppendCodeOfUtf8(r, row.utf8, utf8Code, &at);
    std::ptrdiff_t length = 0;
    const std::string viaBuffer =
        ThroughBuffer(r, TextEncoding::kUtf8, row.utf8, length);
    // Search-key rows take any bytes, so even invalid UTF-8 must give kOk and the key of the same
    // bytes.
    if (key) {
      EXPECT_EQ(status, CodeStatus::kOk);
      EXPECT_EQ(utf8Code, "kept" + SearchKeyUtf8(row.utf8));
      EXPECT_EQ(viaBuffer, SearchKeyUtf8(row.utf8));
    } else if (invalid != std::string_view::npos) {
      EXPECT_EQ(status, CodeStatus::kInvalidText);
      // at is the byte offset of the first invalid byte, as FindInvalidUtf8 gives it.
      EXPECT_EQ(at, invalid);
      EXPECT_EQ(utf8Code, "kept");
      EXPECT_EQ(length, kBufferInvalidText);
    } else {
      // The expected code is the core's code of the GBK form, turned back into UTF-8; every valid
      // row must have a GBK form for the dereference.
      const std::string gbk = *GbkFromUtf8(row.utf8);
      const std::string core = Utf8FromGbk(CoreGbk(r, gbk));
      EXPECT_EQ(status, CodeStatus::kOk);
      EXPECT_EQ(utf8Code, "kept" + core);
      EXPECT_EQ(viaBuffer, core);
      EXPECT_EQ(length, static_cast<std::ptrdiff_t>(core.size()));
    }

    // The bytes as GBK: any bytes are a text.
    std::string gbkCode;
    // The same bytes are read as GBK, where no byte sequence is refused.
    EXPECT_EQ(AppendCodeOfGbk(r, row.utf8, gbkCode), CodeStatus::kOk);
    EXPECT_EQ(gbkCode, CoreGbk(r, row.utf8));
    EXPECT_EQ(ThroughBuffer(r, TextEncoding::kGbk, row.utf8, length),
              CoreGbk(r, row.utf8));

    if (!row.utf16)
      continue;
    std::u16string utf16Code = u"kept";
    std::string utf8Form;
    // Gives the UTF-8 form, with the byte 0xFF for each lone surrogate, and the unit of the first
    // lone one.
    const std::size_t lone = AppendUtf8OfUtf16(*row.utf16, utf8Form);
    at = 0;
    const CodeStatus status16 = AppendCodeOfUtf16(r, *row.utf16, utf16Code, &at);
    // A lone surrogate refuses every kind except the search key, which goes on to the comparison
    // with its 0xFF bytes.
    if (lone != std::u16string::npos && !key) {
      EXPECT_EQ(status16, CodeStatus::kInvalidText);
      EXPECT_EQ(at, lone);
      EXPECT_EQ(utf16Code, u"kept");
    } else {
      std::string expected;
      // The expected result is the UTF-8 entry's code of the converted form, turned into UTF-16
      // after the same prefix.
      EXPECT_EQ(AppendCodeOfUtf8(r, utf8Form, expected), CodeStatus::kOk);
      std::u16string expected16 = u"kept";
      AppendUtf16OfUtf8(expected, expected16);
      EXPECT_EQ(status16, CodeStatus::kOk);
      EXPECT_TRUE(utf16Code == expected16);
    }
  }
}

// Legacy mode with a dictionary, for both initials and code, and a search key in a reading mode
// are each refused by every entry.
TEST(Request, RefusesADictionaryWithTheLegacyCodeAndAKeyInAMode) {
  DictionaryError error;
  const std::optional<UserDictionary> dictionary =
      ParseUserDictionary("银行\tyin xing\n", DictionaryEncoding::kUtf8, error);
  ASSERT_TRUE(dictionary);
  const CodeRequest refused[] = {
      {CodeKind::kInitials, 0, INT32_MAX, ReadingMode::kLegacy, &*dictionary},
      {CodeKind::kPinyinCode, 1, INT32_MAX, ReadingMode::kLegacy, &*dictionary},
      {CodeKind::kSearchKey, 0, INT32_MAX, ReadingMode::kPhrases, nullptr},
  };
  for (const CodeRequest& r : refused) {
    EXPECT_FALSE(RequestProblem(r).empty());
    std::string code;
    // code is shared by the refused requests, so the empty check at the end shows that none of
    // them wrote to it.
    EXPECT_EQ(AppendCodeOfUtf8(r, "中国银行", code), CodeStatus::kInvalidRequest);
    EXPECT_EQ(AppendCodeOfGbk(r, "ab", code), CodeStatus::kInvalidRequest);
    std::u16string code16;
    EXPECT_EQ(AppendCodeOfUtf16(r, u"中国", code16), CodeStatus::kInvalidRequest);
    // Preloaded with "stale"; a refused buffer call must still leave an empty string.
    char out[8] = "stale";
    EXPECT_EQ(CodeIntoBuffer(r, TextEncoding::kUtf8, "中国", out, sizeof out),
              kBufferInvalidRequest);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(code, "");
  }
  // The same dictionary is accepted in phrases mode, where its reading "yin xing" gives the YX of
  // the result.
  const CodeRequest phrases{CodeKind::kInitials, 0, INT32_MAX,
                            ReadingMode::kPhrases, &*dictionary};
  std::string code;
  EXPECT_EQ(AppendCodeOfUtf8(phrases, "中国银行", code), CodeStatus::kOk);
  EXPECT_EQ(code, "ZGYX");
}

// 8,000,000 × 中 in whole syllables: a result of 40,000,000 bytes, past
// what a thread keeps, must be handed over whole after its size query.
TEST(Request, HandsOverAResultPastTheKeptScratchWhole) {
  std::string text;
  for (int i = 0; i < 8'000'000; ++i)
    text += "中";
  // Each 中 is 3 bytes of UTF-8 and "ZHONG" in whole syllables, so 8,000,000 × 5 = 40,000,000.
  const CodeRequest r{CodeKind::kPinyinCode, pcFullSyllable};
  const std::ptrdiff_t length =
      CodeIntoBuffer(r, TextEncoding::kUtf8, text, nullptr, 0);
  ASSERT_EQ(length, 40'000'000);
  std::string out(40'000'001, '#');
  ASSERT_EQ(CodeIntoBuffer(r, TextEncoding::kUtf8, text, out.data(), out.size()),
            40'000'000);
  EXPECT_EQ(out.back(), '\0');
  // The first byte outside the letters of ZHONG is the NUL at 40,000,000, so the result is whole.
  EXPECT_EQ(out.find_first_not_of("ZHONG"), 40'000'000u);
  EXPECT_EQ(out.compare(0, 10, "ZHONGZHONG"), 0);
}

// A size query for one text, then the call for another: each gets its own
// code, however long the first was, and in whichever encoding or request.
TEST(Request, NeverHandsOverOneTextsResultForAnother) {
  std::string longText;
  // 12,000,000 × 3 bytes; the initials result is 12,000,000 bytes.
  for (int i = 0; i < 12'000'000; ++i) // 36 MB, past the kept scratch
    longText += "中";
  char out[64];
  // A value-initialised request codes initials, as the expected results show.
  const CodeRequest initials{};
  ASSERT_EQ(CodeIntoBuffer(initials, TextEncoding::kUtf8, longText, nullptr, 0),
            12'000'000);
  std::memset(out, '#', sizeof out);
  // Right after the long size query, the empty text must give 0 and only the terminator.
  EXPECT_EQ(CodeIntoBuffer(initials, TextEncoding::kUtf8, "", out, sizeof out), 0);
  EXPECT_STREQ(out, "");

  struct Step {
    CodeRequest request;
    TextEncoding encoding;
    std::string text;
    std::string expected;
  };
  const std::string gbk = *GbkFromUtf8("中国");
  // The steps differ in text, encoding, kind, options, maxLen and mode; maxLen 5 cuts ZHONGGUO to
  // ZHONG, and the search key of this text is empty.
  const Step steps[] = {
      {initials, TextEncoding::kUtf8, "中国人民", "ZGRM"},
      {initials, TextEncoding::kUtf8, "中国", "ZG"},
      {initials, TextEncoding::kGbk, gbk, "ZG"},
      {{CodeKind::kPinyinCode, 1}, TextEncoding::kUtf8, "中国", "ZHONGGUO"},
      {{CodeKind::kPinyinCode, 1, 5}, TextEncoding::kUtf8, "中国", "ZHONG"},
      {{CodeKind::kSearchKey}, TextEncoding::kUtf8, "中国", ""},
      {{CodeKind::kInitials, 0, INT32_MAX, ReadingMode::kPhrases},
       TextEncoding::kUtf8, "重庆", "CQ"},
  };
  // Every step's size asked, then every other step's call made.
  for (const Step& asked : steps)
    for (const Step& called : steps) {
      // Every ordered pair is tried, the pair of a step with itself included, and each expected
      // result fits in 64 bytes.
      ASSERT_GE(CodeIntoBuffer(asked.request, asked.encoding, asked.text,
                               nullptr, 0),
                0);
      std::memset(out, '#', sizeof out);
      EXPECT_EQ(CodeIntoBuffer(called.request, called.encoding, called.text,
                               out, sizeof out),
                static_cast<std::ptrdiff_t>(called.expected.size()));
      EXPECT_EQ(std::string(out), called.expected)
          << asked.text << " then " << called.text;
    }
}

// A held result keeps its dictionary alive: one made after the first is
// freed never has its result handed over, whatever address it takes.
TEST(Request, NeverHandsOverOneDictionarysResultForAnother) {
  DictionaryError error;
  const CodeRequest base{CodeKind::kInitials, 0, INT32_MAX, ReadingMode::kPhrases};
  char out[16];
  // Each round frees the first dictionary before making the second, so the second may take its
  // address; the four rounds give this more than one chance.
  for (int round = 0; round < 4; ++round) {
    auto first = std::make_unique<UserDictionary>(*ParseUserDictionary(
        "银行\tyin xing\n", DictionaryEncoding::kUtf8, error));
    CodeRequest r = base;
    r.dictionary = first.get();
    // The size of "YX", the code under the first dictionary's reading.
    ASSERT_EQ(CodeIntoBuffer(r, TextEncoding::kUtf8, "银行", nullptr, 0), 2);
    first.reset();
    auto second = std::make_unique<UserDictionary>(*ParseUserDictionary(
        "银行\tyin hang\n", DictionaryEncoding::kUtf8, error));
    r.dictionary = second.get();
    ASSERT_EQ(CodeIntoBuffer(r, TextEncoding::kUtf8, "银行", out, sizeof out), 2);
    // YH, from the second dictionary's reading, shows that the result held for the first was not
    // handed over.
    EXPECT_STREQ(out, "YH");
  }
}

#ifndef __EMSCRIPTEN__ // which has no threads here
TEST(Request, EachThreadHoldsItsOwnResult) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  // Each thread writes only its own element of results, so no lock is needed.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &results] {
      const std::string text = t % 2 ? "中国" : "北京烤鸭";
      // Any result that differs from the thread's first is appended, so a mixed-up result shows in
      // the final check.
      for (int i = 0; i < 2000; ++i) {
        const std::ptrdiff_t n =
            CodeIntoBuffer({}, TextEncoding::kUtf8, text, nullptr, 0);
        std::string out(static_cast<std::size_t>(n) + 1, '#');
        CodeIntoBuffer({}, TextEncoding::kUtf8, text, out.data(), out.size());
        out.pop_back();
        if (i == 0)
          results[t] = out;
        else if (out != results[t])
          results[t] += " then " + out;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(results[t], t % 2 ? "ZG" : "BJKY");
}
#endif

// The position convention: the refused character counted from 1, the
// same number in UTF-8 and UTF-16 since what comes before it is ASCII.
TEST(Request, NamesTheRefusedCharacterOfAQueryByOnePosition) {
  struct Row {
    std::string utf8;
    std::u16string utf16;
    std::size_t position;
    std::string message;
  };
  const std::string no =
      " is no hanzi, ASCII letter, digit, space or apostrophe";
  // The emoji is one character though two UTF-16 units; the UTF-8 surrogate bytes are named as
  // U+D800; the 0xFF row has no UTF-16 form; and position 0 marks the length limit.
  const Row rows[] = {
      {"zg-yh", u"zg-yh", 3, "character 3 of the query, '-'," + no},
      {"-", u"-", 1, "character 1 of the query, '-'," + no},
      {"bj，", u"bj，", 3, "character 3 of the query, U+FF0C," + no},
      {"a 😀", u"a 😀", 3, "character 3 of the query, U+1F600," + no},
      {"ab\xED\xA0\x80", std::u16string(u"ab") + char16_t(0xD800), 3,
       "character 3 of the query, U+D800," + no},
      {"ab\xFF", u"", 3, "character 3 of the query, 0xFF," + no},
      {std::string(256, 'a'), std::u16string(256, u'a'), 0,
       "the query has more than 255 letters and digits"},
  };
  for (const Row& row : rows) {
    QueryProblem problem;
    EXPECT_FALSE(ParseQueryOfUtf8(row.utf8, &problem));
    EXPECT_EQ(problem.position, row.position) << row.utf8;
    EXPECT_EQ(problem.message, row.message);
    if (row.utf16.empty())
      continue;
    QueryProblem problem16;
    EXPECT_FALSE(ParseQueryOfUtf16(row.utf16, &problem16));
    EXPECT_EQ(problem16.position, row.position) << row.utf8;
    EXPECT_EQ(problem16.message, row.message);
  }
  // Spaces and apostrophes are accepted within a query.
  EXPECT_TRUE(ParseQueryOfUtf16(u"bei jing'ky"));
  // 255 letters is the limit and is still accepted.
  EXPECT_TRUE(ParseQueryOfUtf8(std::string(255, 'a')));
}

TEST(Request, MatchesUtf16TextInCodePoints) {
  const MatchQuery query = *ParseQueryOfUtf16(u"bjky");
  // Spans count code points, so the emoji takes index 0 and the match runs from 1 to 5.
  EXPECT_EQ(MatchUtf16(u"😀北京烤鸭", query), (MatchSpan{1, 5}));
  EXPECT_TRUE(MatchesUtf16(u"北京烤鸭", query));
  // A lone surrogate is one character that breaks a run.
  const std::u16string broken = std::u16string(u"北京") + char16_t(0xDC00) + u"烤鸭";
  EXPECT_FALSE(MatchesUtf16(broken, query));
  // The lone surrogate takes index 2, so ky still matches, from 3 to 5.
  EXPECT_EQ(MatchUtf16(broken, *ParseQueryOfUtf16(u"ky")), (MatchSpan{3, 5}));
}

TEST(Request, MessagesCountFromOne) {
  // Offsets passed in count from 0, and the messages count from 1.
  EXPECT_EQ(InvalidUtf8Message(0), "not valid UTF-8 at byte 1");
  EXPECT_EQ(InvalidUtf16Message(2), "not valid UTF-16: a lone surrogate at unit 3");
  EXPECT_EQ(UnknownReadingModeMessage(),
            "readings must be 'legacy', 'phrases', 'names' or 'all'");
}

} // namespace
} // namespace qorvane
