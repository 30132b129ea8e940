#include "bench/Corpus.h"

#include <fstream>
#include <iterator>
#include <random>

namespace qorvane::bench {
namespace {

// Mostly level-1 hanzi, as in real names, with the other zones mixed in.
void AppendHanzi(std::mt19937& random, std::string& text) {
  const unsigned zone = random() % 20;
  unsigned lead, trail;
  if (zone < 14) { // GB 2312 level 1
    lead = 0xB0 + random() % 0x27;
    trail = 0xA1 + random() % 94;
  } else if (zone < 17) { // level 2
    lead = 0xD8 + random() % 0x20;
    trail = 0xA1 + random() % 94;
  } else if (zone < 19) { // GBK/3
    lead = 0x81 + random() % 0x20;
    trail = 0x40 + random() % 0x3F;
  } else { // GBK/4
    lead = 0xAA + random() % 0x54;
    trail = 0x40 + random() % 0x3F;
  }
  text += static_cast<char>(lead);
  text += static_cast<char>(trail);
}

} // namespace

std::string MixedGbkText(std::size_t size) {
  std::mt19937 random(936);
  const char* const words[] = {"ABC", "Ltd", "No.", "kg", "PVC", "ml", "x"};
  // Spaces and punctuation, one-byte and full-width: ， 、 （ ） ① α.
  const char* const marks[] = {" ",        ", ",      "-",        "\xA3\xAC",
                               "\xA1\xA2", "\xA3\xA8", "\xA3\xA9", "\xA2\xD9",
                               "\xA6\xC1"};
  std::string text;
  text.reserve(size + 64);
  // Words of goods and customers' names: runs of two to six hanzi between
  // model numbers, quantities and punctuation.
  while (text.size() < size) {
    const unsigned kind = random() % 10;
    if (kind < 6) {
      for (unsigned n = 2 + random() % 5; n > 0; --n)
        AppendHanzi(random, text);
    } else if (kind == 6) {
      text += words[random() % std::size(words)];
    } else if (kind == 7) {
      text += std::to_string(random() % 10000);
    } else {
      text += marks[random() % std::size(marks)];
    }
  }
  text.resize(size);
  return text;
}

std::vector<std::string> ShortNames(std::size_t count) {
  std::mt19937 random(2312);
  std::vector<std::string> names(count);
  for (std::string& name : names) {
    const unsigned length = 2 + random() % 5;
    for (unsigned i = 0; i < length; ++i)
      AppendHanzi(random, name);
  }
  return names;
}

std::string ReadRealText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace qorvane::bench
