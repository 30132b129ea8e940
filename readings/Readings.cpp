#include <qorvane/Readings.h>

#include "pinyin/CellTable.h"
#include "pinyin/CodeLoops.h"
#include "pinyin/GbkChar.h"
#include "readings/ContextInitials.h"
#include "readings/PhraseIndex.h"
#include "readings/PhraseMatch.h"
#include "readings/ReadingSyllables.h"
#include "readings/ReadingTables.h"
#include "readings/UserPhrases.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace qorvane {
namespace {

constexpr std::size_t kCells = std::size_t(kCellRows) * kCellColumns;

constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The tables below are built on first use, not as the library loads, so
// that a program that never asks for a reading mode does not build them.

// Each hanzi's reading out of context: the cell table's, or the most
// frequent one where that differs.
std::array<std::uint16_t, kCells> BuildFrequentSyllables() {
  std::array<std::uint16_t, kCells> syllables = CellTable;
  for (CodeReading r : FrequentReadings())
    syllables[CellIndex(r.code >> 8, r.code & 0xFF)] = r.syllable;
  return syllables;
}

// The legacy initials code of each pair without a reading: none, one or
// two bytes (⑩ gives 10).
struct LegacyPiece {
  char text[2];
  std::uint8_t length;
};

std::array<LegacyPiece, kCells> BuildLegacyPieces() {
  std::array<LegacyPiece, kCells> pieces{};
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      const std::string code = ConvertToInitials({pair, 2});
      LegacyPiece& piece = pieces[CellIndex(lead, trail)];
      piece.length = static_cast<std::uint8_t>(code.size());
      std::copy(code.begin(), code.end(), piece.text);
    }
  return pieces;
}

constexpr std::uint16_t kNoPolyphone = 0xFFFF;

std::array<std::uint16_t, kCells> BuildPolyphoneIndex() {
  std::array<std::uint16_t, kCells> index;
  index.fill(kNoPolyphone);
  const std::span<const CharReadings> polyphones = Polyphones();
  for (std::size_t i = 0; i < polyphones.size(); ++i)
    index[CellIndex(polyphones[i].code >> 8, polyphones[i].code & 0xFF)] =
        static_cast<std::uint16_t>(i);
  return index;
}

// Every syllable of the reading modes, the 16 after the legacy table's too.
using SyllableInitials = std::array<char, kReadingSyllableCount + 1>;

SyllableInitials BuildUpperInitials() {
  SyllableInitials initials{};
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n)
    if (!ReadingSyllableText(n).empty())
      initials[n] = ToUpper(ReadingSyllableText(n)[0]);
  return initials;
}

const std::array<std::uint16_t, kCells>& FrequentSyllables() {
  static const auto table = BuildFrequentSyllables();
  return table;
}
const std::array<LegacyPiece, kCells>& LegacyPieces() {
  static const auto table = BuildLegacyPieces();
  return table;
}
const std::array<std::uint16_t, kCells>& PolyphoneIndex() {
  static const auto table = BuildPolyphoneIndex();
  return table;
}
const SyllableInitials& UpperInitials() {
  static const auto table = BuildUpperInitials();
  return table;
}

// The code of a cell out of a phrase in one byte: the initial of its
// reading out of context, or the legacy code's one byte for a pair without
// a reading (0: the legacy code gives none or two).
using CellCode = std::uint8_t;
constexpr CellCode kInitialBits = 0x7F;

std::array<CellCode, kCells> BuildCellCodes() {
  std::array<CellCode, kCells> codes{};
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    // A pair without a reading whose legacy code is one byte keeps it
    // here too, as full-width forms do.
    const LegacyPiece& legacy = LegacyPieces()[cell];
    codes[cell] =
        static_cast<CellCode>(UpperInitials()[FrequentSyllables()[cell]]);
    if (codes[cell] == 0 && legacy.length == 1 &&
        static_cast<unsigned char>(legacy.text[0]) <= kInitialBits)
      codes[cell] = static_cast<CellCode>(legacy.text[0]);
  }
  return codes;
}

// Whether a surname of the list starts with the hanzi of a cell.
std::array<bool, kCells> BuildSurnameStarts() {
  std::array<bool, kCells> starts{};
  for (const ReadingPhrase& s : Surnames())
    starts[CellIndex(static_cast<unsigned char>(s.gbk()[0]),
                     static_cast<unsigned char>(s.gbk()[1]))] = true;
  return starts;
}

const std::array<bool, kCells>& SurnameStarts() {
  static const auto table = BuildSurnameStarts();
  return table;
}
const std::array<CellCode, kCells>& CellCodes() {
  static const auto table = BuildCellCodes();
  return table;
}

// The listed surname at the start of a name, or nullptr.
const ReadingPhrase* MatchSurname(std::string_view text) {
  return SurnameStarts()[CellIndex(static_cast<unsigned char>(text[0]),
                                   static_cast<unsigned char>(text[1]))]
             ? LongestMatch(Surnames(), text)
             : nullptr;
}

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
    // The surname: a listed surname, else the first hanzi alone, never as
    // the start of a built-in phrase.
    if (const ReadingPhrase* match = MatchSurname(text.substr(pos))) {
      if (!EmitPhrase(pos, *match, emit))
        return false;
      pos += match->gbk().size();
    } else {
      if (!emit(pos, 2,
                FrequentSyllables()[CellIndex(bytes[pos], bytes[pos + 1])]))
        return false;
      pos += 2;
    }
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

// Calls emit(pos, length, syllable) for each character of text in order,
// with the syllable number of a hanzi's reading in context, or 0 for a
// character that the legacy code codes (anything but a hanzi with a
// reading); stops early when emit returns false. Characters are split as
// the legacy code splits them.
//
// The user's phrases are found first, over the whole text: at each
// character, left to right, the longest one that starts there, the scan
// going on after it. What lies between them is coded by the built-in
// phrases and the surname, none of which may reach into a user's phrase,
// so a built-in phrase that would loses to shorter ones or to single
// hanzi. A name's surname is looked for only when no user's phrase starts
// the text.
template <typename Emit>
void ForEachReading(std::string_view text, ReadingMode mode,
                    const UserPhrases* user, Emit emit) {
  const bool name = mode == ReadingMode::kNames;
  if (user == nullptr || user->phrases.empty()) {
    EmitBuiltInReadings(text, 0, text.size(), name, emit);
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
    if (!EmitBuiltInReadings(text, uncoded, pos, name && uncoded == 0, emit) ||
        !EmitPhrase(pos, *match, emit))
      return;
    pos += match->gbk().size();
    uncoded = pos;
  }
  EmitBuiltInReadings(text, uncoded, text.size(), name && uncoded == 0, emit);
}

const UserPhrases* PhrasesOf(const UserDictionary* dictionary) {
  return dictionary ? dictionary->phrases.get() : nullptr;
}

// The legacy initials code of the character at text[pos], length bytes.
char* PutLegacyInitials(std::string_view text, std::size_t pos,
                        std::size_t length, char* out) {
  if (length == 1) {
    *out++ = text[pos];
    return out;
  }
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (HasCell(lead, trail)) {
    const LegacyPiece& piece = LegacyPieces()[CellIndex(lead, trail)];
    return std::copy(piece.text, piece.text + piece.length, out);
  }
  const std::string code = ConvertToInitials(text.substr(pos, 2));
  return std::copy(code.begin(), code.end(), out);
}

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

const ByteCodeRule& PhraseRule() {
  static const PhraseRows rows = BuildPhraseRows();
  static const ByteCodeRule rule{rows.rows,       rows.flat, nullptr,
                                 kOneByteAsTyped, false,     true,
                                 kPairNothing,    0,         PutLegacyPair};
  return rule;
}

// The matcher's search, for a pair that both filters let through: what
// the scan takes at text[pos] (PhraseOrGuardAt), and its initials. The scan's state is where the last phrase taken ended; the
// code loops ask in the order of the text.
struct PhraseScan {
  std::size_t from = 0;
};

std::size_t PutPhraseInitials(void* context, std::string_view text,
                              std::size_t pos, char* out) {
  PhraseScan& scan = *static_cast<PhraseScan*>(context);
  const PhraseAtPos match = PhraseOrGuardAt(
      text, scan.from, pos, LookUpEntry(BuiltInPhraseIndex(), text, pos));
  for (std::size_t c = 0; c < match.size / 2; ++c)
    *out++ = UpperInitials()[match.syllables[c]];
  if (match.size != 0)
    scan.from = pos + match.size;
  return match.size;
}

// The initials code of kPhrases and kNames. With a user's dictionary it
// follows ForEachReading; without, the common case, the code loops make it
// with the phrase rule and matcher.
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
  const ByteCodeRule& rule = PhraseRule();
  PhraseScan scan;
  const PairMatcher matcher{BuiltInPhraseIndex().pairs,
                            BuiltInPhraseIndex().triples, &scan,
                            PutPhraseInitials};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (mode == ReadingMode::kNames && !text.empty() &&
      GbkCharLength(text, 0) == 2 && HasCell(bytes[0], bytes[1])) {
    std::size_t taken = 2;
    if (const ReadingPhrase* surname = MatchSurname(text)) {
      for (std::size_t c = 0; c < surname->gbk().size() / 2; ++c)
        code += UpperInitials()[surname->syllables[c]];
      taken = surname->gbk().size();
    } else {
      char first[2];
      code.append(first, PutRulePair(rule, bytes[0], bytes[1], first));
    }
    // Nothing looks back, so the rest codes as a text of its own.
    text.remove_prefix(taken);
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

// Each syllable in upper case, to be appended whole.
struct UpperSyllable {
  char text[7];
  std::uint8_t length;
};
using UpperSyllables = std::array<UpperSyllable, kReadingSyllableCount + 1>;

UpperSyllables BuildUpperSyllables() {
  UpperSyllables upper{};
  for (unsigned n = 1; n <= kReadingSyllableCount; ++n) {
    const std::string_view text = ReadingSyllableText(n);
    upper[n].length = static_cast<std::uint8_t>(
        std::min(text.size(), sizeof upper[n].text));
    for (std::size_t i = 0; i < upper[n].length; ++i)
      upper[n].text[i] = ToUpper(text[i]);
  }
  return upper;
}

const UpperSyllables& UpperSyllableTexts() {
  static const UpperSyllables table = BuildUpperSyllables();
  return table;
}

void PutSyllable(unsigned syllable, std::int32_t options, std::string& code) {
  if (options & pcFullSyllable)
    code.append(UpperSyllableTexts()[syllable].text,
                UpperSyllableTexts()[syllable].length);
  else
    code += UpperInitials()[syllable];
}

// The characters without a reading in context are coded by the legacy code
// a run at a time, not one by one: its code of a run is its codes of the
// run's characters side by side, as it splits them as the walk does.
void AppendContextPinyinCode(std::string_view text, std::int32_t options,
                             std::size_t maxLen, ReadingMode mode,
                             const UserPhrases* user, std::string& code) {
  const std::size_t start = code.size();
  constexpr std::size_t kNoRun = std::string_view::npos;
  std::size_t run = kNoRun; // where the characters without a reading start
  auto putRun = [&](std::size_t end) {
    if (run != kNoRun)
      qorvane::AppendPinyinCode(text.substr(run, end - run), options,
                                std::numeric_limits<std::int32_t>::max(), code);
    run = kNoRun;
  };
  ForEachReading(text, mode, user,
                 [&](std::size_t pos, std::size_t, unsigned syllable) {
                   if (syllable == 0) {
                     if (run == kNoRun)
                       run = pos;
                     return true;
                   }
                   putRun(pos);
                   PutSyllable(syllable, options, code);
                   return code.size() - start < maxLen;
                 });
  // A walk that stopped did so at a syllable, after the run before it.
  putRun(text.size());
  code.resize(std::min(code.size(), start + maxLen));
}

// kAll: a character's place in the text and the readings it can take, the
// one in context first; a character of the legacy code has none.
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

void AppendContextInitialsOn(CodePath path, std::string_view text,
                             ReadingMode mode, std::string& code) {
  AppendContextInitials(path, text, mode, nullptr, code);
}

std::optional<ReadingMode> ReadingModeFromName(std::string_view name) {
  if (name == "legacy")
    return ReadingMode::kLegacy;
  if (name == "phrases")
    return ReadingMode::kPhrases;
  if (name == "names")
    return ReadingMode::kNames;
  if (name == "all")
    return ReadingMode::kAll;
  return std::nullopt;
}

void AppendInitials(std::string_view text, ReadingMode mode, std::string& code,
                    const UserDictionary* dictionary) {
  const UserPhrases* user = PhrasesOf(dictionary);
  if (mode == ReadingMode::kLegacy)
    return AppendInitials(text, code);
  if (mode != ReadingMode::kAll)
    return AppendContextInitials(DefaultCodePath(), text, mode, user, code);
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

std::string ConvertToInitials(std::string_view text, ReadingMode mode,
                              const UserDictionary* dictionary) {
  std::string code;
  AppendInitials(text, mode, code, dictionary);
  return code;
}

void AppendPinyinCode(std::string_view text, std::int32_t options,
                      std::int32_t maxLen, ReadingMode mode, std::string& code,
                      const UserDictionary* dictionary) {
  if (mode == ReadingMode::kLegacy)
    return AppendPinyinCode(text, options, maxLen, code);
  if (options < 0 || maxLen <= 0)
    return;
  const auto limit = static_cast<std::size_t>(maxLen);
  const UserPhrases* user = PhrasesOf(dictionary);
  if (mode != ReadingMode::kAll)
    return AppendContextPinyinCode(text, options, limit, mode, user, code);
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

std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen, ReadingMode mode,
                          const UserDictionary* dictionary) {
  std::string code;
  AppendPinyinCode(text, options, maxLen, mode, code, dictionary);
  return code;
}

} // namespace qorvane
