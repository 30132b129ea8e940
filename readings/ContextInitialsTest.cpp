#include "readings/ContextInitials.h"

#include "readings/PhraseTables.h"
#include "testing/GbkLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace qorvane {
namespace {

UserDictionary EmptyDictionary() {
  DictionaryError error;
  const std::optional<UserDictionary> empty =
      ParseUserDictionary("", DictionaryEncoding::kUtf8, error);
  EXPECT_TRUE(empty.has_value()) << error.message;
  return empty.value_or(UserDictionary{});
}

// Texts dense in phrases: whole phrases, phrases cut short, phrases run
// into one another, between single hanzi, ASCII, symbols with codes of
// their own (⑩ gives two bytes, ㈠ none), pairs with trail 0xFF and lone
// lead bytes, so that phrases and odd pairs fall on every place of a block.
std::string PhraseText(std::mt19937& random, std::size_t pieces) {
  const std::span<const ReadingPhrase> phrases = BuiltInPhrases();
  const std::string others[] = {test::Gbk("的"),
                                test::Gbk("行"),
                                test::Gbk("重"),
                                test::Gbk("⑩"),
                                test::Gbk("㈠"),
                                test::Gbk("，"),
                                "a",
                                " ",
                                "\xB0\xFF",
                                "\x80",
                                "\xFF",
                                "\xD6"};
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::string_view phrase = phrases[random() % phrases.size()].gbk();
    switch (random() % 4) {
    case 0:
    case 1:
      text += phrase;
      break;
    case 2:
      text += phrase.substr(0, 2 * (1 + random() % (phrase.size() / 2)));
      break;
    default:
      text += others[random() % std::size(others)];
    }
  }
  return text;
}

// Every path gives what the character-by-character walk gives, which is
// the one an empty dictionary of the user's takes.
TEST(ContextInitials, PathsAgreeWithTheWalk) {
  const UserDictionary empty = EmptyDictionary();
  ASSERT_NE(empty.phrases, nullptr);
  std::mt19937 random(12);
  for (int round = 0; round < 400; ++round) {
    const std::string text = PhraseText(random, random() % 300);
    for (ReadingMode mode : {ReadingMode::kPhrases, ReadingMode::kNames}) {
      const std::string walk = ConvertToInitials(text, mode, &empty);
      for (CodePath path :
           {CodePath::kScalar, CodePath::kBlocks, CodePath::kWideBlocks}) {
        if (!PathSupported(path))
          continue;
        std::string code = "x";
        AppendContextInitialsOn(path, text, mode, code);
        ASSERT_EQ(code, "x" + walk)
            << PathName(path) << " mode " << int(mode) << " round " << round;
      }
    }
  }
}

// A text in which no user's phrase occurs is coded as without a
// dictionary, in every mode and under every option; an empty dictionary
// is no dictionary at all.
TEST(ContextInitials, TextWithoutAUserPhraseCodesAsBefore) {
  DictionaryError error;
  const std::optional<UserDictionary> user = ParseUserDictionary(
      "银行行长\tyin xing xing zhang\n重庆人\tzhong qing ren\n"
      "佛山\tfo shan\n嗯\tng\n",
      DictionaryEncoding::kUtf8, error);
  ASSERT_TRUE(user) << error.message;
  const UserDictionary empty = EmptyDictionary();
  const std::string phrases[] = {test::Gbk("银行行长"), test::Gbk("重庆人"),
                                 test::Gbk("佛山"), test::Gbk("嗯")};
  std::mt19937 random(21);
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string text = PhraseText(random, random() % 60);
    const bool free = std::none_of(std::begin(phrases), std::end(phrases),
                                   [&](const std::string& p) {
                                     return text.find(p) != std::string::npos;
                                   });
    for (ReadingMode mode :
         {ReadingMode::kPhrases, ReadingMode::kNames, ReadingMode::kAll}) {
      const std::string initials = ConvertToInitials(text, mode);
      ASSERT_EQ(ConvertToInitials(text, mode, &empty), initials) << round;
      if (free) {
        ASSERT_EQ(ConvertToInitials(text, mode, &*user), initials) << round;
      }
      for (std::int32_t options = 0; options < 8; ++options) {
        const std::string code = GetPinyinCode(text, options, 500, mode);
        ASSERT_EQ(GetPinyinCode(text, options, 500, mode, &empty), code);
        if (free) {
          ASSERT_EQ(GetPinyinCode(text, options, 500, mode, &*user), code)
              << round << ' ' << options;
        }
      }
    }
    compared += free;
  }
  EXPECT_GT(compared, 100);
}

// The same on running text without a phrase in sight and on one phrase
// repeated, where a phrase ends at every place of a block.
TEST(ContextInitials, PathsAgreeOnRepeatedPieces) {
  const UserDictionary empty = EmptyDictionary();
  for (const char* piece : {"重庆银行", "中国a", "长", "银行行长，", "朝阳x"}) {
    std::string text;
    for (int i = 0; i < 100; ++i)
      text += test::Gbk(piece);
    const std::string walk =
        ConvertToInitials(text, ReadingMode::kPhrases, &empty);
    for (CodePath path : {CodePath::kBlocks, CodePath::kWideBlocks}) {
      if (!PathSupported(path))
        continue;
      std::string code;
      AppendContextInitialsOn(path, text, ReadingMode::kPhrases, code);
      EXPECT_EQ(code, walk) << PathName(path) << ' ' << piece;
    }
  }
}

} // namespace
} // namespace qorvane
