#include "pinyin/CodeLoops.h"
#include "pinyin/PairCode.h"
#include <qorvane/PinyinCode.h>

#include "testing/NameTexts.h"
#include "testing/RandomText.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace qorvane {
namespace {

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// The code of one character, stated apart from the loops' tables: the pair
// rule for a lead byte 0x81-0xFE before a byte 0x40 or above, the one-byte
// rule (upper-cased; kept when a letter or digit, or with pcKeepAll)
// otherwise.
std::string ReferenceCode(std::string_view ch, std::int32_t options) {
  if (ch.size() == 2) {
    char piece[kMaxPairCodeLength];
    char* end = PutPairCode(static_cast<unsigned char>(ch[0]),
                                  static_cast<unsigned char>(ch[1]), options,
                                  piece);
    return std::string(piece, end - piece);
  }
  const auto c = static_cast<unsigned char>(ch[0]);
  const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                     (c >= 'a' && c <= 'z');
  if (!(options & pcKeepAll) && !alnum)
    return "";
  return std::string(1, c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c));
}

bool IsPair(unsigned lead, unsigned trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40;
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

std::string Code(CodePath path, std::string_view text, std::int32_t options,
                 std::int32_t maxLen = kNoLimit) {
  std::string code;
  AppendPinyinCodeOn(path, text, options, maxLen, code);
  return code;
}

class CodePathTest : public testing::TestWithParam<CodePath> {
protected:
  void SetUp() override {
    if (!PathSupported(GetParam()))
      GTEST_SKIP() << "this CPU cannot run the " << PathName(GetParam())
                   << " path";
  }
};

// Every two-byte input under every option set, on its own: the coder's
// tables agree with the pair rule everywhere.
TEST_P(CodePathTest, EveryTwoByteInputAlone) {
  for (std::int32_t options = 0; options < 8; ++options)
    for (unsigned lead = 0; lead < 256; ++lead)
      for (unsigned trail = 0; trail < 256; ++trail) {
        const char text[2] = {char(lead), char(trail)};
        const std::string expected =
            IsPair(lead, trail)
                ? ReferenceCode({text, 2}, options)
                : ReferenceCode({text, 1}, options) +
                      ReferenceCode({text + 1, 1}, options);
        ASSERT_EQ(Code(GetParam(), {text, 2}, options), expected)
            << std::hex << "lead " << lead << " trail " << trail
            << " options " << options;
      }
}

// The same inputs in long texts, one row of 256 at a time, so that the
// block loop sees every pair at every place of a block: each input is
// followed by a space, which is never a trail.
TEST_P(CodePathTest, EveryTwoByteInputInLongTexts) {
  for (std::int32_t options = 0; options < 8; ++options)
    for (unsigned lead = 0; lead < 256; ++lead) {
      std::string text, expected;
      for (unsigned trail = 0; trail < 256; ++trail) {
        const char input[3] = {char(lead), char(trail), ' '};
        text.append(input, 3);
        expected += IsPair(lead, trail)
                        ? ReferenceCode({input, 2}, options)
                        : ReferenceCode({input, 1}, options) +
                              ReferenceCode({input + 1, 1}, options);
        expected += ReferenceCode(" ", options);
      }
      ASSERT_EQ(Code(GetParam(), text, options), expected)
          << std::hex << "lead " << lead << " options " << options;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CodePathTest,
                         testing::Values(CodePath::kScalar, CodePath::kBlocks,
                                         CodePath::kWideBlocks),
                         [](const testing::TestParamInfo<CodePath>& info) {
                           return PathName(info.param);
                         });

// Random texts, well-formed and not, of lengths that put the block
// boundaries everywhere: both paths give the same code, cut or not.
TEST(CodePathsTest, BlocksGiveWhatTheScalarLoopGives) {
  if (!BlockPathSupported())
    GTEST_SKIP() << "this CPU lacks AVX2 or BMI2";
  std::mt19937 random(13);
  const unsigned char pool[] = {0x20, 0x31, 0x40, 0x61, 0x7A, 0x7F, 0x80,
                                0x81, 0xA1, 0xA2, 0xA3, 0xA6, 0xB0, 0xC4,
                                0xD1, 0xD6, 0xE2, 0xFE, 0xFF};
  for (int round = 0; round < 3000; ++round) {
    const std::string text = test::RandomBytes(random, random() % 700, pool);
    const auto options = static_cast<std::int32_t>(random() % 8);
    const auto maxLen = static_cast<std::int32_t>(
        round % 2 ? kNoLimit : 1 + random() % 800);
    const std::string scalar = Code(CodePath::kScalar, text, options, maxLen);
    for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
      if (!PathSupported(path))
        continue;
      ASSERT_EQ(Code(path, text, options, maxLen), scalar)
          << PathName(path) << " round " << round;
    }
  }
}

// A short text (a name) is coded on the stack by GetPinyinCode; it gives
// what appending on the scalar path gives, around the length where the
// stack gives way to the string, under every option set and cut.
TEST(CodePathsTest, ShortTextsAsAppended) {
  std::mt19937 random(31);
  const unsigned char pool[] = {0x20, 0x31, 0x61, 0x80, 0x81, 0xA1, 0xA2,
                                0xA3, 0xA6, 0xB0, 0xB4, 0xD6, 0xFE, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    const std::string text = test::RandomBytes(random, random() % 70, pool);
    const auto options = static_cast<std::int32_t>(random() % 9) - 1;
    const std::int32_t cuts[] = {0, 1, 2, 3, 7, 255, kNoLimit};
    const std::int32_t maxLen = cuts[random() % std::size(cuts)];
    ASSERT_EQ(GetPinyinCode(text, options, maxLen),
              Code(CodePath::kScalar, text, options, maxLen))
        << "round " << round;
  }
}

// Every two bytes, a pair or not, as a name of their own and at each of
// the eight places of a name of eight, beside 张 (which has a reading) and
// 丂 (the first pair): a name of pairs only, which the AVX-512 loop codes
// at once, and all else give what appending on the scalar path gives,
// under every option set.
TEST(CodePathsTest, NamesAsAppended) {
  for (unsigned lead = 0; lead <= 0xFF; ++lead)
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{char(lead), char(trail)};
      for (std::size_t place = 0; place < test::kNamePlaces; ++place) {
        const std::string name = test::NameWithPairAt(pair, place);
        for (std::int32_t options = 0; options < 8; ++options)
          ASSERT_EQ(GetPinyinCode(name, options, 255),
                    Code(CodePath::kScalar, name, options))
              << std::hex << lead << " " << trail << " at " << place;
      }
    }
}

// Names of every length up to nine pairs, most of pairs and some with an
// odd byte (ASCII, a lone lead, a trail below 0x40, 0x80, 0xFF), which the
// name loop hands back to the scalar loop; cut to a few bytes or not.
TEST(CodePathsTest, NamesAndNearNamesAsAppended) {
  std::mt19937 random(33);
  const unsigned char leads[] = {0x81, 0xA1, 0xA2, 0xA3, 0xA8,
                                 0xB0, 0xD7, 0xF7, 0xFE};
  const unsigned char odd[] = {0x20, 0x31, 0x61, 0x3F, 0x80, 0xFF};
  for (int round = 0; round < 50000; ++round) {
    std::string name;
    const std::size_t pairs = random() % 10;
    for (std::size_t i = 0; i < pairs; ++i) {
      name += char(leads[random() % std::size(leads)]);
      name += char(0x40 + random() % 0xC0);
    }
    if (random() % 4 == 0)
      name.insert(name.begin() + random() % (name.size() + 1),
                  char(odd[random() % std::size(odd)]));
    const auto options = static_cast<std::int32_t>(random() % 8);
    const std::int32_t cuts[] = {1, 2, 3, 7, 255};
    const std::int32_t maxLen = cuts[random() % std::size(cuts)];
    ASSERT_EQ(GetPinyinCode(name, options, maxLen),
              Code(CodePath::kScalar, name, options, maxLen))
        << "round " << round;
  }
}

// On AVX-512 the name loop takes a name of pairs only and nothing else.
TEST(CodePathsTest, NameLoopTakesPairsOnly) {
  if (!WideBlockPathSupported())
    GTEST_SKIP() << "this CPU has no AVX-512 name loop";
  const std::pair<std::string, const char*> cases[] = {
      {"\xD6\xD0", "Z"},                     // 中
      {"\xD6\xD0\xB9\xFA", "ZG"},            // 中国
      {std::string(16, '\xB0'), "AAAAAAAA"}, // 啊 x 8
      {std::string(18, '\xB0'), nullptr},    // nine
      {"\xD6\xD0\x61", nullptr},             // 中a
      {"\xD6", nullptr},                     // a lone lead
      {"\xD6\x30", nullptr},                 // no trail
      {"\xD6\xD0\xFF\xA1", nullptr},         // lead 0xFF
      {"\x80\xA1\xD6\xD0", nullptr},         // lead 0x80
      {"\xA1\xA1", nullptr},                 // gives nothing
      {"", nullptr},
  };
  for (const auto& [name, code] : cases) {
    char out[kNamePairs];
    ASSERT_EQ(PutNameCode(CodePath::kWideBlocks, kCoderFlatRows[0], name, out),
              code != nullptr)
        << name.size();
    if (code != nullptr) {
      EXPECT_EQ(std::string_view(out, name.size() / 2), code);
    }
    EXPECT_FALSE(PutNameCode(CodePath::kScalar, kCoderFlatRows[0], name, out));
  }
}

// Appending keeps what the string held, on both paths.
TEST(CodePathsTest, AppendsAfterWhatIsThere) {
  const std::string text(300, 'a');
  for (CodePath path : {CodePath::kScalar, CodePath::kBlocks}) {
    std::string code = "x";
    AppendPinyinCodeOn(path, text, pcFullSyllable, kNoLimit, code);
    EXPECT_EQ(code, "x" + std::string(300, 'A'));
  }
}

// The whole-syllable result is reserved at one and a half times the text
// and grows from there by need, never at the most it could take (six bytes
// a pair, three times the text) up front.
TEST(CodePathsTest, WholeSyllablesReserveByNeed) {
  const std::size_t size = 8 << 20;
  const std::pair<std::string, std::size_t> cases[] = {
      {std::string(size, '.'), 0},                // gives nothing
      {Repeat("\xB4\xB4", size / 2), size / 2 * 6}, // 创 CHUANG, the most
  };
  for (const auto& [text, length] : cases)
    for (CodePath path : {CodePath::kScalar, CodePath::kBlocks}) {
      std::string code;
      AppendPinyinCodeOn(path, text, pcFullSyllable, kNoLimit, code);
      EXPECT_EQ(code.size(), length);
      EXPECT_LE(code.capacity(), std::max(size / 2 * 3, 2 * length) + (256 << 10));
    }
}

} // namespace
} // namespace qorvane
