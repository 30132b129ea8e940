/*
 * Tests that ChooseEncoding picks the expected encoding, byte order and mark for each kind of
 * start, that IsEnoughToChoose keeps reading past ASCII, that EncodingFromName takes each common
 * name and sets bigEndian, that GB18030 four-byte sequences become one "?" in GBK, and that UTF-16
 * survives a round trip through UTF-8 whatever the piece size.
 */
#include "cli/Encoding.h"

#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

namespace qorvane {
namespace {

using test::Gbk;

TEST(EncodingTest, ChoosesFromTheStartOfTheInput) {
  struct Case {
    const char* name;
    std::string start;
    Encoding encoding;
    bool bigEndian, mark;
  };
  // Each copy holds 160 hanzi, so the start has 320 good multi-byte sequences against the single
  // stray 0xFF, far past the two-to-one ratio that keeps UTF-8.
  const std::string utf8Words = test::Repeat("北京烤鸭 中国银行\n", 20);
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF\xE4\xB8", Encoding::kUtf8, false, true},
      {"UTF-16 LE mark", "\xFF\xFE-N", Encoding::kUtf16, false, true},
      {"UTF-16 BE mark", "\xFE\xFFN-", Encoding::kUtf16, true, true},
      {"ASCII", "abc,1\r\n", Encoding::kUtf8, false, false},
      {"UTF-8", "名称,数量\n苹果,3\n", Encoding::kUtf8, false, false},
      {"UTF-8 cut at the end", "苹果\xE6\x9E", Encoding::kUtf8, false, false},
      {"UTF-8 with a stray byte", utf8Words + "\xFF\n" + utf8Words,
       Encoding::kUtf8, false, false},
      {"GBK", Gbk("名称,数量\n苹果,3\n"), Encoding::kGb18030, false, false},
      // 中 is D6 D0 in GBK, a valid two-byte UTF-8 sequence by chance.
      {"GBK with a chance UTF-8 pair", Gbk("中国北京烤鸭"), Encoding::kGb18030,
       false, false},
  };
  for (const Case& c : cases) {
    const ChosenEncoding chosen = ChooseEncoding(c.start);
    EXPECT_EQ(chosen.encoding, c.encoding) << c.name;
    EXPECT_EQ(chosen.bigEndian, c.bigEndian) << c.name;
    EXPECT_EQ(chosen.byteOrderMark, c.mark) << c.name;
  }
}

TEST(EncodingTest, ReadsAheadPastAsciiToTheFirstOtherBytes) {
  const std::string ascii(100000, 'a');
  // 100000 ASCII bytes are below kMaxChoiceBytes and hold no non-ASCII byte yet, so more must be
  // read.
  EXPECT_FALSE(IsEnoughToChoose(ascii));
  // The first non-ASCII byte has turned up, but fewer than kChoiceBytes follow it.
  EXPECT_FALSE(IsEnoughToChoose(ascii + Gbk("中国")));
  EXPECT_TRUE(IsEnoughToChoose(ascii + Gbk("中国") + std::string(4096, 'a')));
  // All-ASCII input stops at kMaxChoiceBytes without any other byte.
  EXPECT_TRUE(IsEnoughToChoose(std::string(kMaxChoiceBytes, 'a')));
}

TEST(EncodingTest, TakesTheCommonNames) {
  const std::pair<const char*, Encoding> names[] = {
      {"auto", Encoding::kAuto},       {"UTF-8", Encoding::kUtf8},
      {"utf8", Encoding::kUtf8},       {"GBK", Encoding::kGbk},
      {"cp936", Encoding::kGbk},       {"GB2312", Encoding::kGbk},
      {"gb18030", Encoding::kGb18030}, {"UTF-16", Encoding::kUtf16},
      {"utf-16le", Encoding::kUtf16},  {"utf-16be", Encoding::kUtf16},
  };
  // The checks below read bigEndian after every call without resetting it, so EncodingFromName
  // must write it each time: false for every name but utf-16be.
  bool bigEndian;
  for (const auto& [name, encoding] : names) {
    EXPECT_EQ(EncodingFromName(name, bigEndian), encoding) << name;
    EXPECT_EQ(bigEndian, std::string_view(name) == "utf-16be") << name;
  }
  EXPECT_EQ(EncodingFromName("latin1", bigEndian), std::nullopt);
  EXPECT_EQ(EncodingFromName("utf-", bigEndian), std::nullopt);
}

TEST(EncodingTest, CodesGb18030FourByteSequencesAsOneCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      // 𠀀 is 95 32 82 36; U+0080 is 81 30 81 30.
      {"\xD6\xD0\x95\x32\x82\x36\xB9\xFA", "\xD6\xD0?\xB9\xFA"},
      {"\x81\x30\x81\x30" "a", "?a"},
      {"12\x81\x30", "12\x81\x30"},         // cut short: left as it is
      {"\xD6\x31" "a", "\xD6\x31" "a"}, // a lead byte and a digit alone
      // The bytes of a sequence, but from the trail of 中 on: no character.
      {"\xD6\xD0" "1\x81" "2", "\xD6\xD0" "1\x81" "2"},
      {Gbk("中国 1"), Gbk("中国 1")},
  };
  for (const auto& [gb18030, gbk] : cases) {
    std::string out;
    AppendGbkFromGb18030(gb18030, out);
    EXPECT_EQ(out, gbk);
    // Replacing a four-byte sequence is the only way the output can differ from the input, so
    // HasFourByteSequence must agree with that difference.
    EXPECT_EQ(HasFourByteSequence(gb18030), out != gb18030);
  }
}

// UTF-16 pieces of any size turn into the same UTF-8, and back into the
// same bytes, unpaired surrogates included.
TEST(EncodingTest, TurnsUtf16IntoUtf8AndBackPieceByPiece) {
  // 中 a 😀 (D83D DE00), an unpaired low surrogate, a high one before "b".
  const std::string le("\x2D\x4E" "a\0" "\x3D\xD8\x00\xDE" "\x00\xDC"
                       "\x3D\xD8" "b\0", 14);
  // An unpaired surrogate becomes its three-byte UTF-8 form: DC00 gives ED B0 80, and D83D gives
  // ED A0 BD.
  const std::string utf8 = "中a😀\xED\xB0\x80\xED\xA0\xBD" "b";
  for (const bool bigEndian : {false, true}) {
    std::string input = le;
    // Swapping each byte pair turns the same code units into big-endian input.
    if (bigEndian)
      for (std::size_t i = 0; i < input.size(); i += 2)
        std::swap(input[i], input[i + 1]);
    // Pieces of 1, 3 and 5 bytes cut code units and the surrogate pair in the middle, which tests
    // the carry; 14 passes the whole input at once.
    for (const std::size_t piece : {1, 2, 3, 5, 14}) {
      std::string carry, decoded;
      for (std::size_t pos = 0; pos < input.size(); pos += piece)
        AppendUtf8FromUtf16(std::string_view(input).substr(pos, piece),
                            bigEndian, false, carry, decoded);
      // An empty piece with atEnd flushes the carry, here the trailing high surrogate.
      AppendUtf8FromUtf16({}, bigEndian, true, carry, decoded);
      EXPECT_EQ(decoded, utf8) << piece;
      std::string encoded;
      // The carry is reused for the reverse direction, so it must start empty.
      carry.clear();
      for (std::size_t pos = 0; pos < decoded.size(); pos += piece)
        AppendUtf16FromUtf8(std::string_view(decoded).substr(pos, piece),
                            bigEndian, false, carry, encoded);
      AppendUtf16FromUtf8({}, bigEndian, true, carry, encoded);
      EXPECT_EQ(encoded, input) << piece;
    }
  }
  std::string carry, decoded;
  // In "a\0b", "a\0" gives 'a', and the odd 'b' is flushed as 0xFF.
  AppendUtf8FromUtf16(std::string_view("a\0b", 3), false, true, carry, decoded);
  EXPECT_EQ(decoded, "a\xFF") << "an odd last byte is no UTF-16";
}

} // namespace
} // namespace qorvane
