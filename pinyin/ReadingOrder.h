#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// The 3,755 GB 2312 level-1 codes (0xB0A1-0xD7F9) in code order, which is
/// the order of their readings.
inline std::vector<unsigned> Level1Codes() {
  std::vector<unsigned> codes;
  for (unsigned lead = 0xB0; lead <= 0xD7; ++lead)
    for (unsigned trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9u : 0xFEu);
         ++trail)
      codes.push_back(lead << 8 | trail);
  return codes;
}

/// A key that sorts syllables in GB 2312's reading order: alphabetical, but
/// ü (v) after u and before every other letter, so lu < lv < luan.
inline std::string ReadingOrderKey(std::string_view syllable) {
  std::string key;
  for (char c : syllable)
    key += c == 'v' ? std::string("u\x01") : std::string(1, c);
  return key;
}

} // namespace qorvane
