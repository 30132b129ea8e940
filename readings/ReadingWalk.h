#pragma once

// The reading walk of the phrase and names modes: each character of a GBK
// text with its reading in context, from the user's phrases, the built-in
// phrases and guards, the surname step and each hanzi's reading out of
// context. In the header, as a template over what is done with each
// reading, since it runs once a character.

#include "pinyin/GbkChar.h"
#include "readings/CellReadings.h"
#include "readings/PhraseIndex.h"
#include "readings/PhraseMatch.h"
#include "readings/SurnameReading.h"
#include "readings/UserPhrases.h"

#include <qorvane/Readings.h>

#include <cstddef>
#include <string_view>

namespace qorvane {
namespace walk {

// Calls emit(pos, 2, syllable) for each character of a matched phrase.
template <typename Emit>
bool EmitPhrase(std::size_t pos, const ReadingPhrase& phrase, Emit& emit) {
  for (std::size_t c = 0; c < phrase.gbk().size() / 2; ++c)
    if (!emit(pos + 2 * c, 2, phrase.syllables[c]))
      return false;
  return true;
}

// ForEachReading below for text[pos, end) without a user's phrase: the
// built-in phrases, and the surname when pos starts a name. A phrase must
// end by end, where a user's phrase starts. Returns false when emit
// stopped it.
template <typename Emit>
bool EmitBuiltInReadings(std::string_view text, std::size_t pos,
                         std::size_t end, bool name, Emit& emit) {
  text = text.substr(0, end);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (name && pos < end && GbkCharLength(text, pos) == 2 &&
      HasCell(bytes[pos], bytes[pos + 1])) {
    const SurnameReading surname = ReadSurname(text.substr(pos));
    for (std::size_t c = 0; c < surname.size / 2; ++c)
      if (!emit(pos + 2 * c, 2, surname.syllables[c]))
        return false;
    pos += surname.size;
  }
  std::size_t from = pos; // where the phrase before ended
  const PhraseIndex& phrases = BuiltInPhraseIndex();
  const auto& frequent = FrequentSyllables();
  while (pos < end) {
    if (GbkCharLength(text, pos) == 1) {
      if (!emit(pos, 1, 0))
        return false;
      pos += 1;
      continue;
    }
    const unsigned lead = bytes[pos], trail = bytes[pos + 1];
    if (!HasCell(lead, trail)) [[unlikely]] {
      if (!emit(pos, 2, 0))
        return false;
      pos += 2;
      continue;
    }
    if (const ReadingPhrase* phrase = LongestEntry(phrases, text, pos)) {
      if (const PhraseAtPos match = PhraseOrGuardAt(text, from, pos, phrase);
          match.size != 0) {
        for (std::size_t c = 0; c < match.size / 2; ++c)
          if (!emit(pos + 2 * c, 2, match.syllables[c]))
            return false;
        pos += match.size;
        from = pos;
        continue;
      }
    }
    if (!emit(pos, 2, frequent[CellIndex(lead, trail)]))
      return false;
    pos += 2;
  }
  return true;
}

} // namespace walk

/// Calls emit(pos, length, syllable) for each character of text in order,
/// with the syllable number of a hanzi's reading in context, or 0 for a
/// character that the legacy code codes (anything but a hanzi with a
/// reading); stops early when emit returns false. Characters are split as
/// the legacy code splits them.
///
/// The user's phrases are found first, over the whole text: at each
/// character, left to right, the longest one that starts there, the scan
/// going on after it. What lies between them is coded by the built-in
/// phrases and the surname, none of which may reach into a user's phrase,
/// so a built-in phrase that would loses to shorter ones or to single
/// hanzi. A name's surname is looked for only when no user's phrase starts
/// the text.
template <typename Emit>
void ForEachReading(std::string_view text, ReadingMode mode,
                    const UserPhrases* user, Emit emit) {
  const bool name = mode == ReadingMode::kNames;
  if (user == nullptr || user->phrases.empty()) {
    walk::EmitBuiltInReadings(text, 0, text.size(), name, emit);
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t uncoded = 0; // where the text no user's phrase took starts
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    const ReadingPhrase* match =
        length == 2 && HasCell(bytes[pos], bytes[pos + 1])
            ? LongestMatch<ReadingPhrase>(user->phrases, text.substr(pos))
            : nullptr;
    if (match == nullptr) {
      pos += length;
      continue;
    }
    if (!walk::EmitBuiltInReadings(text, uncoded, pos, name && uncoded == 0,
                                   emit) ||
        !walk::EmitPhrase(pos, *match, emit))
      return;
    pos += match->gbk().size();
    uncoded = pos;
  }
  walk::EmitBuiltInReadings(text, uncoded, text.size(), name && uncoded == 0,
                            emit);
}

} // namespace qorvane
