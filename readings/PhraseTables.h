#pragma once

// The tables of phrases, of the words that guard against them and of
// characters' most frequent readings, derived
// from Rime's luna_pinyin dictionary (LGPL-3). They live in the shared
// library qorvane_phrases, apart from everything else, so that the LGPL
// binds only that library.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvane {

/// The most characters of a phrase, a surname or a user's phrase.
inline constexpr std::size_t kMaxPhraseChars = 8;

/// A phrase of GBK hanzi and the syllable number of each character. It
/// holds its bytes, so that a table of phrases holds no pointers, which a
/// shared library would have to relocate, page by page, as it loads.
struct ReadingPhrase {
  /// gbk is at most 2 * kMaxPhraseChars bytes; the rest is cut.
  constexpr ReadingPhrase(std::string_view gbk,
                          std::array<std::uint16_t, kMaxPhraseChars> syllables,
                          std::uint8_t cost = 0)
      : syllables(syllables),
        size(static_cast<std::uint8_t>(std::min(gbk.size(), sizeof bytes))),
        cost(cost) {
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = gbk[i];
  }

  constexpr std::string_view gbk() const { return {bytes, size}; }

  std::array<std::uint16_t, kMaxPhraseChars> syllables;
  char bytes[2 * kMaxPhraseChars] = {};
  std::uint8_t size;
  /// The word's cost in the word lattice: -ln of its share of the words
  /// of running text, in quarters (the generator's WordCosts); 0 for a
  /// user's phrase, which the lattice does not weigh.
  std::uint8_t cost;
};

/// A hanzi and the syllable number of its reading.
struct CodeReading {
  std::uint16_t code;
  std::uint16_t syllable;
};

/// The phrases whose reading their characters do not give, in GBK byte order.
std::span<const ReadingPhrase> BuiltInPhrases();

/// The words that their characters read as they are, inside which no
/// phrase is taken where the text holds them (下面 keeps 面的 mian di out
/// of 下面的), in GBK byte order.
std::span<const ReadingPhrase> BuiltInGuards();

/// The hanzi whose most frequent reading differs from the cell table's.
std::span<const CodeReading> FrequentReadings();

} // namespace qorvane
