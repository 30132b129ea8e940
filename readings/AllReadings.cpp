#include "readings/AllReadings.h"

#include "readings/CellReadings.h"
#include "readings/ReadingWalk.h"

#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace qorvane {
namespace {

// A character's place in the text and the readings it can take, the one
// in context first; a character of the legacy code has none.
struct Slot {
  std::size_t pos, length;
  std::array<std::uint16_t, kMaxCharReadings + 1> syllables;
  std::size_t count;
};

// The readings of a hanzi for kAll: its reading in context, then its
// Unihan readings, each kept once; in an initials code, readings with the
// same initial count once.
Slot MakeSlot(std::string_view text, std::size_t pos, std::size_t length,
              unsigned syllable, bool initialsOnly) {
  Slot slot{pos, length, {}, 0};
  if (syllable == 0)
    return slot;
  auto add = [&](std::uint16_t n) {
    for (std::size_t i = 0; i < slot.count; ++i)
      if (initialsOnly ? UpperInitials()[slot.syllables[i]] == UpperInitials()[n]
                       : slot.syllables[i] == n)
        return;
    slot.syllables[slot.count++] = n;
  };
  add(static_cast<std::uint16_t>(syllable));
  const std::size_t cell = CellIndex(static_cast<unsigned char>(text[pos]),
                                     static_cast<unsigned char>(text[pos + 1]));
  if (PolyphoneIndex()[cell] != kNoPolyphone)
    for (std::uint16_t n : Polyphones()[PolyphoneIndex()[cell]].syllables)
      if (n != 0)
        add(n);
  return slot;
}

// Appends the codes of kAll, comma-joined; code(slots, choice, out) writes
// the code of one combination of readings.
template <typename CodeOf>
void AppendAllCodes(std::string_view text, const UserPhrases* user,
                    bool initialsOnly, const std::string& legacy, CodeOf codeOf,
                    std::string& out) {
  std::vector<Slot> slots;
  ForEachReading(text, ReadingMode::kPhrases, user,
                 [&](std::size_t pos, std::size_t length, unsigned syllable) {
                   slots.push_back(
                       MakeSlot(text, pos, length, syllable, initialsOnly));
                   return true;
                 });
  std::vector<std::string> codes{legacy};
  std::vector<std::size_t> choice(slots.size(), 0);
  std::string candidate;
  for (int tried = 0; tried < 1024 && codes.size() < kMaxReadingCodes;
       ++tried) {
    candidate.clear();
    codeOf(slots, choice, candidate);
    if (std::find(codes.begin(), codes.end(), candidate) == codes.end())
      codes.push_back(candidate);
    // The next combination, the last hanzi's reading turning fastest.
    std::size_t i = slots.size();
    while (i > 0 &&
           ++choice[i - 1] >= std::max<std::size_t>(slots[i - 1].count, 1))
      choice[--i] = 0;
    if (i == 0)
      break;
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0)
      out += ',';
    out += codes[i];
  }
}

} // namespace

void AppendAllInitials(std::string_view text, const UserPhrases* user,
                       std::string& code) {
  AppendAllCodes(
      text, user, true, ConvertToInitials(text),
      [text](const std::vector<Slot>& slots,
             const std::vector<std::size_t>& choice, std::string& out) {
        char legacy[2];
        for (std::size_t i = 0; i < slots.size(); ++i) {
          const Slot& s = slots[i];
          if (s.count)
            out += UpperInitials()[s.syllables[choice[i]]];
          else
            out.append(legacy,
                       PutLegacyInitials(text, s.pos, s.length, legacy));
        }
      },
      code);
}

void AppendAllPinyinCodes(std::string_view text, std::int32_t options,
                          std::int32_t maxLen, const UserPhrases* user,
                          std::string& code) {
  const auto limit = static_cast<std::size_t>(maxLen);
  AppendAllCodes(
      text, user, !(options & pcFullSyllable),
      GetPinyinCode(text, options, maxLen),
      [text, options, limit](const std::vector<Slot>& slots,
                             const std::vector<std::size_t>& choice,
                             std::string& out) {
        for (std::size_t i = 0; i < slots.size() && out.size() < limit; ++i) {
          const Slot& s = slots[i];
          if (s.count)
            PutSyllable(s.syllables[choice[i]], options, out);
          else
            qorvane::AppendPinyinCode(text.substr(s.pos, s.length), options,
                                      std::numeric_limits<std::int32_t>::max(),
                                      out);
        }
        out.resize(std::min(out.size(), limit));
      },
      code);
}

} // namespace qorvane
