#include "readings/ContextInitials.h"

#include "pinyin/GbkChar.h"
#include "readings/CellReadings.h"
#include "readings/PhraseIndex.h"
#include "readings/ReadingWalk.h"
#include "readings/SurnameReading.h"

#include <array>
#include <vector>
#include <limits>

namespace qorvane {
namespace {

// The legacy initials code of a pair, for the phrase rule's rare pairs.
char* PutLegacyPair(unsigned char lead, unsigned char trail, std::int32_t,
                    char* out) {
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  return PutLegacyInitials({pair, 2}, 0, 2, out);
}

// The code of each pair out of a phrase, as a table for the code loops: a
// hanzi's initial, or the legacy code of a pair without a reading (its one
// byte, nothing, or kPairSlow for anything else).
struct PhraseRows {
  FlatPairRows flat;
  std::array<const char*, 256> rows;
};

PhraseRows BuildPhraseRows() {
  PhraseRows rows{};
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
      char& entry = rows.flat.rows[lead - kFirstLead][trail - kFirstTrail];
      const CellCode initial =
          HasCell(lead, trail)
              ? CellCodes()[CellIndex(lead, trail)] & kInitialBits
              : 0;
      char legacy[2];
      const auto length =
          PutLegacyPair(static_cast<unsigned char>(lead),
                        static_cast<unsigned char>(trail), 0, legacy) -
          legacy;
      entry = initial != 0  ? static_cast<char>(initial)
              : length == 0 ? kPairNothing
              : length == 1 && static_cast<unsigned char>(legacy[0]) - 1u < 0x7Fu
                  ? legacy[0]
                  : kPairSlow;
    }
  for (unsigned byte = 0; byte < 256; ++byte)
    rows.rows[byte] =
        rows.flat.rows[byte - kFirstLead < unsigned(kCellRows) ? byte - kFirstLead
                                                               : 0]
            .data();
  return rows;
}

const ByteCodeRule& ContextPhraseRule() {
  static const PhraseRows rows = BuildPhraseRows();
  static const ByteCodeRule rule{rows.rows,       rows.flat, nullptr,
                                 kOneByteAsTyped, false,     true,
                                 kPairNothing,    0,         PutLegacyPair};
  return rule;
}

// The matcher's search, for a pair that both filters let through: what
// the scan takes at text[pos] (PhraseOrGuardAt), and its initials. The
// scan's state is where the last phrase taken ended; the code loops ask in
// the order of the text.
struct PhraseScan {
  std::size_t from = 0;
};

std::size_t PutPhraseInitials(void* context, std::string_view text,
                              std::size_t pos, char* out) {
  PhraseScan& scan = *static_cast<PhraseScan*>(context);
  const PhraseAtPos match = PhraseOrGuardAt(
      text, scan.from, pos, LookUpEntry(BuiltInPhraseIndex(), text, pos));
  if (match.size == 0)
    return 0;
  if constexpr (!walk::kWordLattice) {
    for (std::size_t c = 0; c < match.size / 2; ++c)
      *out++ = UpperInitials()[match.syllables[c]];
    scan.from = pos + match.size;
    return match.size;
  }
  thread_local std::vector<std::uint16_t> reading;
  const std::size_t until = walk::ReadPhraseWindow(text, pos, match, reading);
  for (const std::uint16_t syllable : reading)
    *out++ = UpperInitials()[syllable];
  scan.from = until;
  return until - pos;
}

} // namespace

void AppendContextInitials(CodePath path, std::string_view text,
                           ReadingMode mode, const UserPhrases* user,
                           std::string& code) {
  if (user) {
    // As in the legacy code, no character gives more bytes than it has, so
    // the code is written in place into room the size of the text.
    const std::size_t start = code.size();
    code.resize(start + text.size());
    char* const begin = code.data() + start;
    char* out = begin;
    ForEachReading(text, mode, user,
                   [&](std::size_t pos, std::size_t length, unsigned syllable) {
                     if (syllable != 0)
                       *out++ = UpperInitials()[syllable];
                     else
                       out = PutLegacyInitials(text, pos, length, out);
                     return true;
                   });
    code.resize(start + (out - begin));
    return;
  }
  const ByteCodeRule& rule = ContextPhraseRule();
  PhraseScan scan;
  const PairMatcher matcher{BuiltInPhraseIndex().pairs,
                            BuiltInPhraseIndex().triples, &scan,
                            PutPhraseInitials};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (mode == ReadingMode::kNames && !text.empty() &&
      GbkCharLength(text, 0) == 2 && HasCell(bytes[0], bytes[1])) {
    // The surname step, as the walk takes it; a hanzi of it without a
    // reading keeps its legacy code, as the phrase rule gives it.
    const SurnameReading surname = ReadSurname(text);
    char legacy[2];
    for (std::size_t c = 0; c < surname.size / 2; ++c)
      if (surname.syllables[c] != 0)
        code += UpperInitials()[surname.syllables[c]];
      else
        code.append(legacy, PutLegacyInitials(text, 2 * c, 2, legacy));
    // Nothing looks back, so the rest codes as a text of its own.
    text.remove_prefix(surname.size);
  }
  // A pair gives at most two bytes (⑩), a phrase one a character.
  AppendByStretches(
      text, 2, text.size(), std::numeric_limits<std::size_t>::max(), code,
      [&](std::size_t pos, std::size_t until, char*& out, std::size_t limit) {
        return PutMatchedByteCode(path, rule, matcher, text, pos, until, out,
                                  limit);
      },
      [&](char*& out, std::size_t limit) {
        PutMatchedByteCodeScalar(rule, matcher, text, 0, text.size(), out,
                                 out + limit);
      });
}

void AppendContextInitialsOn(CodePath path, std::string_view text,
                             ReadingMode mode, std::string& code) {
  AppendContextInitials(path, text, mode, nullptr, code);
}

} // namespace qorvane
