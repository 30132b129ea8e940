#include "cli/TextMatch.h"

#include "cli/Encoding.h"
#include "pinyin/GbkChar.h"

namespace qorvane {
namespace {

// The GBK text that the search reads: each GB18030 four-byte sequence, a
// character that code page 936 lacks, as the byte 0xFF, which is no GBK
// character either: one character that breaks a run, as such a character
// does in UTF-8.
std::string_view SearchedGbk(const MatchSettings& settings,
                             std::string_view text, std::string& gbk) {
  if (!settings.text.fourByte || !HasFourByteSequence(text))
    return text;
  gbk.clear();
  AppendGbkFromGb18030(text, gbk, '\xFF');
  return gbk;
}

// The length of the character at text[pos], as the search counts them: a
// code point of valid UTF-8, or a GBK character as the legacy code splits
// them, a four-byte sequence being one.
std::size_t CharLength(const CodeSettings& encoding, std::string_view text,
                       std::size_t pos) {
  if (encoding.fourByte)
    return Gb18030CharLength(text, pos);
  if (encoding.gbk)
    return GbkCharLength(text, pos);
  std::size_t length = 1;
  while (pos + length < text.size() &&
         (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

} // namespace

std::optional<std::string_view> FindMatch(const MatchSettings& settings,
                                          std::string_view text,
                                          std::string& gbk) {
  const std::optional<MatchSpan> span =
      settings.text.gbk ? MatchGbk(SearchedGbk(settings, text, gbk),
                                   settings.query, settings.flags)
                        : MatchUtf8(text, settings.query, settings.flags);
  if (!span)
    return std::nullopt;
  std::size_t pos = 0, chars = 0;
  const auto walkTo = [&](std::size_t index) {
    for (; chars < index; ++chars)
      pos += CharLength(settings.text, text, pos);
    return pos;
  };
  const std::size_t begin = walkTo(span->begin);
  return text.substr(begin, walkTo(span->end) - begin);
}

bool TextMatches(const MatchSettings& settings, std::string_view text,
                 std::string& gbk) {
  return settings.text.gbk ? MatchesGbk(SearchedGbk(settings, text, gbk),
                                        settings.query, settings.flags)
                           : MatchesUtf8(text, settings.query, settings.flags);
}

} // namespace qorvane
