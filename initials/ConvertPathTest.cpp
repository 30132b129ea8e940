#include "initials/ConvertPath.h"
#include <qorvane/Convert.h>
#include "pinyin/PairCode.h"
#include <qorvane/InitialRanges.h>

#include "testing/NameTexts.h"
#include "testing/RandomText.h"

#include <gtest/gtest.h>

#include <random>

namespace qorvane {
namespace {

// The code of one character, stated apart from Convert's tables: a pair
// takes its run's letter, found by searching InitialRanges, or else what
// the pair rule gives it under pcKeepAll; a one-byte character stays as
// typed.
std::string ReferenceInitials(std::string_view ch) {
  if (ch.size() == 1)
    return std::string(ch);
  const auto lead = static_cast<unsigned char>(ch[0]);
  const auto trail = static_cast<unsigned char>(ch[1]);
  const unsigned code = lead << 8 | trail;
  for (const InitialRange& range : InitialRanges)
    if (code >= range.first && code <= range.last)
      return std::string(1, range.letter);
  char piece[kMaxPairCodeLength];
  char* end = PutPairCode(lead, trail, pcKeepAll, piece);
  return std::string(piece, end - piece);
}

bool IsPair(unsigned lead, unsigned trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40;
}

std::string Initials(CodePath path, std::string_view text) {
  std::string code;
  AppendInitialsOn(path, text, code);
  return code;
}

std::string ReferenceOfInput(const char* input) {
  return IsPair(static_cast<unsigned char>(input[0]),
                static_cast<unsigned char>(input[1]))
             ? ReferenceInitials({input, 2})
             : ReferenceInitials({input, 1}) + ReferenceInitials({input + 1, 1});
}

class ConvertPathTest : public testing::TestWithParam<CodePath> {
protected:
  void SetUp() override {
    if (!PathSupported(GetParam()))
      GTEST_SKIP() << "this CPU cannot run the " << PathName(GetParam())
                   << " path";
  }
};

TEST_P(ConvertPathTest, EveryTwoByteInputAlone) {
  for (unsigned lead = 0; lead < 256; ++lead)
    for (unsigned trail = 0; trail < 256; ++trail) {
      const char input[2] = {char(lead), char(trail)};
      ASSERT_EQ(Initials(GetParam(), {input, 2}), ReferenceOfInput(input))
          << std::hex << "lead " << lead << " trail " << trail;
    }
}

// A row of 256 inputs a text, each followed by a space (never a trail), so
// that the block loop meets every pair at every place of a block.
TEST_P(ConvertPathTest, EveryTwoByteInputInLongTexts) {
  for (unsigned lead = 0; lead < 256; ++lead) {
    std::string text, expected;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const char input[3] = {char(lead), char(trail), ' '};
      text.append(input, 3);
      expected += ReferenceOfInput(input) + " ";
    }
    ASSERT_EQ(Initials(GetParam(), text), expected)
        << std::hex << "lead " << lead;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConvertPathTest,
                         testing::Values(CodePath::kScalar, CodePath::kBlocks,
                                         CodePath::kWideBlocks),
                         [](const testing::TestParamInfo<CodePath>& info) {
                           return PathName(info.param);
                         });

// Random texts, well-formed and not, of lengths that put the block
// boundaries everywhere: both paths give the same code.
TEST(ConvertPathsTest, BlocksGiveWhatTheScalarLoopGives) {
  if (!BlockPathSupported())
    GTEST_SKIP() << "this CPU lacks AVX2 or BMI2";
  std::mt19937 random(8);
  const unsigned char pool[] = {0x00, 0x20, 0x40, 0x61, 0x7F, 0x80, 0x81,
                                0xA1, 0xA2, 0xA3, 0xA6, 0xB0, 0xC4, 0xD1,
                                0xD6, 0xD7, 0xE2, 0xFE, 0xFF};
  for (int round = 0; round < 3000; ++round) {
    const std::string text = test::RandomBytes(random, random() % 700, pool);
    std::string scalar = "x";
    AppendInitialsOn(CodePath::kScalar, text, scalar);
    for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
      if (!PathSupported(path))
        continue;
      std::string blocks = "x";
      AppendInitialsOn(path, text, blocks);
      ASSERT_EQ(blocks, scalar) << PathName(path) << " round " << round;
    }
  }
}

// ConvertToInitials codes a short text (a name) on the stack: the same as
// appending, on both sides of the length where the stack gives way.
TEST(ConvertPathTest, ShortTextsAsAppended) {
  std::mt19937 random(32);
  const unsigned char pool[] = {0x20, 0x61, 0x80, 0x81, 0xA1, 0xA2, 0xA3,
                                0xB0, 0xC4, 0xD7, 0xFE, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    const std::string text = test::RandomBytes(random, random() % 70, pool);
    ASSERT_EQ(ConvertToInitials(text), Initials(CodePath::kScalar, text))
        << "round " << round;
  }
}

// Every two bytes, a pair or not, as a name of their own and at each of
// the eight places of a name of eight: a name of pairs only, which the
// AVX-512 loop codes at once, and all else give what appending on the
// scalar path gives.
TEST(ConvertPathTest, NamesAsAppended) {
  for (unsigned lead = 0; lead <= 0xFF; ++lead)
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{char(lead), char(trail)};
      for (std::size_t place = 0; place < test::kNamePlaces; ++place) {
        const std::string name = test::NameWithPairAt(pair, place);
        ASSERT_EQ(ConvertToInitials(name), Initials(CodePath::kScalar, name))
            << std::hex << lead << " " << trail << " at " << place;
      }
    }
}

} // namespace
} // namespace qorvane
