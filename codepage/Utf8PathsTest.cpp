#include "codepage/Utf8Paths.h"
#include <qorvane/CodePage936.h>

#include <gtest/gtest.h>

#include <random>

namespace qorvane {
namespace {

constexpr BoundaryPath kPaths[] = {BoundaryPath::kScalar,
                                   BoundaryPath::kBlocks};

std::size_t Invalid(BoundaryPath path, std::string_view text) {
  return FindInvalidUtf8On(path, text);
}

std::optional<std::string> Gbk(BoundaryPath path, std::string_view utf8) {
  std::string gbk = "x";
  if (!AppendGbkFromUtf8On(path, utf8, gbk)) {
    EXPECT_EQ(gbk, "x"); // left as it was
    return std::nullopt;
  }
  return gbk.substr(1);
}

std::string Utf8(BoundaryPath path, std::string_view gbk) {
  std::string utf8;
  AppendUtf8FromGbkOn(path, gbk, utf8);
  return utf8;
}

class BoundaryBlocksTest : public testing::Test {
protected:
  void SetUp() override {
    if (!BoundaryBlocksSupported())
      GTEST_SKIP() << "this CPU lacks AVX2";
  }
};

// A text of no bytes at all, whose data may be a null pointer, converts on
// every path to nothing.
TEST_F(BoundaryBlocksTest, NoTextAtAll) {
  for (BoundaryPath path : {BoundaryPath::kScalar, BoundaryPath::kBlocks}) {
    std::string gbk = "x", utf8 = "y";
    EXPECT_TRUE(AppendGbkFromUtf8On(path, std::string_view(), gbk));
    AppendUtf8FromGbkOn(path, std::string_view(), utf8);
    EXPECT_EQ(gbk, "x");
    EXPECT_EQ(utf8, "y");
    EXPECT_EQ(FindInvalidUtf8On(path, std::string_view()), std::string_view::npos);
  }
}

// Every sequence of one to three bytes, and the 4-byte leads with chosen
// continuations, on either side of a 32-byte block boundary: the block
// check finds an error exactly where the scalar decoder does.
TEST_F(BoundaryBlocksTest, ValidationAgreesOnEveryShortSequence) {
  const unsigned char ends[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xF0};
  for (std::size_t offset : {std::size_t{0}, std::size_t{30}}) {
    const std::string before(offset, 'a');
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned b = 0; b < 256; ++b) {
        std::string text = before + char(a) + char(b);
        ASSERT_EQ(Invalid(BoundaryPath::kBlocks, text),
                  Invalid(BoundaryPath::kScalar, text))
            << std::hex << a << ' ' << b << " at " << offset;
        if (a < 0xE0)
          continue;
        for (unsigned c : ends) {
          text = before + char(a) + char(b) + char(c) + "z";
          ASSERT_EQ(Invalid(BoundaryPath::kBlocks, text),
                    Invalid(BoundaryPath::kScalar, text))
              << std::hex << a << ' ' << b << ' ' << c << " at " << offset;
          if (a < 0xF0)
            continue;
          for (unsigned d : ends) {
            text = before + char(a) + char(b) + char(c) + char(d);
            ASSERT_EQ(Invalid(BoundaryPath::kBlocks, text),
                      Invalid(BoundaryPath::kScalar, text))
                << std::hex << a << ' ' << b << ' ' << c << ' ' << d;
          }
        }
      }
  }
}

std::string Utf8Of(char32_t ch) {
  std::string s;
  if (ch < 0x80) {
    s += char(ch);
  } else if (ch < 0x800) {
    s += char(0xC0 | ch >> 6), s += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    s += char(0xE0 | ch >> 12), s += char(0x80 | (ch >> 6 & 0x3F));
    s += char(0x80 | (ch & 0x3F));
  } else {
    s += char(0xF0 | ch >> 18), s += char(0x80 | (ch >> 12 & 0x3F));
    s += char(0x80 | (ch >> 6 & 0x3F)), s += char(0x80 | (ch & 0x3F));
  }
  return s;
}

// Every BMP character, and some beyond, in one text: both paths give the
// same GBK.
TEST_F(BoundaryBlocksTest, EveryCharacterEncodesAlike) {
  std::string text;
  for (char32_t ch = 1; ch < 0x10000; ++ch)
    if (ch < 0xD800 || ch > 0xDFFF)
      text += Utf8Of(ch) + (ch % 7 == 0 ? std::string(40, 'k') : "");
  for (char32_t ch = 0x10000; ch <= 0x10FFFF; ch += 0x1011)
    text += Utf8Of(ch);
  ASSERT_EQ(Gbk(BoundaryPath::kBlocks, text), Gbk(BoundaryPath::kScalar, text));
}

// Random texts: valid UTF-8 of every length of character, ASCII runs of
// every length, and now and then a byte changed, on both paths.
TEST_F(BoundaryBlocksTest, RandomTextsAgree) {
  std::mt19937 random(936);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (unsigned n = random() % 60; n > 0; --n) {
      switch (random() % 5) {
      case 0: text += std::string(random() % 70, char('A' + random() % 26)); break;
      case 1: text += Utf8Of(0x80 + random() % 0x780); break;
      case 2: text += Utf8Of(0x4E00 + random() % 0x5000); break;
      case 3: text += Utf8Of(0x10000 + random() % 0x1000); break;
      default: text += Utf8Of(0xE000 + random() % 0x2000); break;
      }
    }
    if (round % 2 && !text.empty())
      text[random() % text.size()] = char(random());
    ASSERT_EQ(Invalid(BoundaryPath::kBlocks, text),
              Invalid(BoundaryPath::kScalar, text)) << round;
    ASSERT_EQ(Gbk(BoundaryPath::kBlocks, text), Gbk(BoundaryPath::kScalar, text))
        << round;
    ASSERT_EQ(Utf8(BoundaryPath::kBlocks, text), Utf8(BoundaryPath::kScalar, text))
        << round;
  }
}

// Every two-byte input as GBK, each after a run of ASCII of its own length
// so that the runs end everywhere.
TEST_F(BoundaryBlocksTest, EveryTwoByteInputDecodesAlike) {
  std::string text;
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b)
      text += std::string((a + b) % 40, 'r') + char(a) + char(b) + ' ';
  ASSERT_EQ(Utf8(BoundaryPath::kBlocks, text), Utf8(BoundaryPath::kScalar, text));
}

// Random GBK, mostly plain (ASCII runs and pairs, some with an ASCII trail)
// with now and then what sends a block to the scalar loop (0x80, 0xFF,
// 0x7F, a lead before a byte below 0x40 or at the end), at lengths that
// put pairs across every block boundary: both paths decode alike.
TEST_F(BoundaryBlocksTest, RandomGbkDecodesAlike) {
  std::mt19937 random(9360);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t length = random() % 1200;
    const bool plain = round % 3 != 0;
    while (text.size() < length) {
      switch (random() % (plain ? 4 : 6)) {
      case 0: text += std::string(random() % 70, char('a' + random() % 26)); break;
      case 1:
      case 2:
        text += char(0x81 + random() % 0x7E);
        text += char(0x80 + random() % 0x7F);
        break;
      case 3:
        text += char(0x81 + random() % 0x7E);
        text += char(0x40 + random() % 0x3F); // an ASCII trail
        break;
      case 4: text += "\x80\xFF\x7F"[random() % 3]; break;
      default:
        text += char(0x81 + random() % 0x7E);
        text += ' '; // a lead on its own
        break;
      }
    }
    if (random() % 4 == 0)
      text += char(0x81 + random() % 0x7E); // a lead at the end
    ASSERT_EQ(Utf8(BoundaryPath::kBlocks, text), Utf8(BoundaryPath::kScalar, text))
        << round;
  }
}

// The result is filled a stretch of 16 KiB at a time; a pair across the end
// of a stretch is still one character, its trail byte ASCII or not.
TEST(Utf8FromGbkStretchTest, PairsAcrossStretchesStayWhole) {
  for (BoundaryPath path : kPaths)
    for (std::size_t before : {16383, 16384, 32767}) {
      const std::string a(before, 'a');
      EXPECT_EQ(Utf8(path, a + "\xD6\xD0" "b"), a + "中b") << before;
      EXPECT_EQ(Utf8(path, a + "\x81\x40" "b"), a + "丂b") << before;
      EXPECT_EQ(Utf8(path, a + "\xD6"), a + "\uFFFD") << before;
      // And the other way: a character across the end of a stretch.
      EXPECT_EQ(Gbk(path, a + "中b"), a + "\xD6\xD0" "b") << before;
      EXPECT_EQ(Gbk(path, a + "😀b"), a + "?b") << before;
    }
}

} // namespace
} // namespace qorvane
