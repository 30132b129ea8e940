#include "ContextInitials.h"

#include "GbkLiteral.h"
#include "PhraseTables.h"

#include <gtest/gtest.h>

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
