#pragma once

// The readings of Unihan_Readings.txt, spelt as SyllableTable spells them.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvane {

/// The readings of one character, normalised, in the order of their fields.
struct Readings {
  std::vector<std::string> mandarin, hanyuPinyin, xhc1983, tghz2013;
};

struct Unihan {
  std::unordered_map<char32_t, Readings> readings;
  std::string unicodeVersion, date;
};

/// The kMandarin, kHanyuPinyin, kXHC1983 and kTGHZ2013 readings of the
/// file; nullopt, with each fault reported, when a line is malformed.
std::optional<Unihan> ReadUnihan(const std::string& path);

/// The toneless spelling of a Unihan reading in SyllableTable's letters:
/// ü is v in lv and nv, u in lue and nue and after j, q, x and y. Sets error
/// and returns "" on a letter that a reading should not hold.
std::string Normalise(std::string_view reading, std::string& error);

/// Whether a cell may take syllable n: not the empty 394; not lia, since
/// GB 2312 files 俩 under liang; not jv, qv and xv, since ü is written u
/// after j, q and x.
bool IsUsable(int n);

/// The number of a normalised reading, or 0 where no usable entry has it.
int SyllableNumber(const std::string& text);

/// The number of the first kMandarin reading, 0 where there is none.
int FirstMandarin(const Readings* r);

/// The readings for a report: "kMandarin: zhong; kHanyuPinyin: ...".
std::string Describe(const Readings* r);

} // namespace qorvane
