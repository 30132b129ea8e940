#pragma once

// The tables of the reading modes outside the phrase library: surnames and
// every reading of each polyphone.

#include "readings/PhraseTables.h"

#include <array>
#include <cstdint>
#include <span>

namespace qorvane {

/// What the names mode takes first in a name, in GBK byte order: the
/// surnames of tools/reading_tables/lists/surnames.txt, one or two hanzi, and the whole names of
/// tools/reading_tables/lists/historical_names.txt (冒顿 mo du), which read specially as a whole.
std::span<const ReadingPhrase> Surnames();

/// The most readings the every-reading table keeps for one hanzi.
inline constexpr std::size_t kMaxCharReadings = 8;

/// A polyphone and its readings, Unihan's kMandarin then kHanyuPinyin
/// values, 0 after the last.
struct CharReadings {
  std::uint16_t code;
  std::array<std::uint16_t, kMaxCharReadings> syllables;
};

/// The polyphones of GBK in code order.
std::span<const CharReadings> Polyphones();

} // namespace qorvane
