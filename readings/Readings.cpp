#include <qorvane/Readings.h>

#include "CellTable.h"
#include "GbkChar.h"
#include "PhraseMatch.h"
#include "ReadingTables.h"
#include "SyllableTable.h"
#include "UserPhrases.h"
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

// For each cell, where its phrases begin in BuiltInPhrases(); those of a
// cell end where the next cell's begin. GBK byte order is cell order.
std::array<std::uint32_t, kCells + 1> BuildPhraseStarts() {
  std::array<std::uint32_t, kCells + 1> starts{};
  const std::span<const ReadingPhrase> phrases = BuiltInPhrases();
  std::size_t i = 0;
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    starts[cell] = static_cast<std::uint32_t>(i);
    while (i < phrases.size() &&
           CellIndex(static_cast<unsigned char>(phrases[i].gbk[0]),
                     static_cast<unsigned char>(phrases[i].gbk[1])) == cell)
      ++i;
  }
  starts[kCells] = static_cast<std::uint32_t>(i);
  return starts;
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

std::array<char, kSyllableCount + 1> BuildUpperInitials() {
  std::array<char, kSyllableCount + 1> initials{};
  for (unsigned n = 1; n <= kSyllableCount; ++n)
    if (!SyllableText(n).empty())
      initials[n] = ToUpper(SyllableText(n)[0]);
  return initials;
}

const std::array<std::uint16_t, kCells> kFrequentSyllables =
    BuildFrequentSyllables();
const std::array<LegacyPiece, kCells> kLegacyPieces = BuildLegacyPieces();
const std::array<std::uint32_t, kCells + 1> kPhraseStarts = BuildPhraseStarts();
const std::array<std::uint16_t, kCells> kPolyphoneIndex = BuildPolyphoneIndex();
const std::array<char, kSyllableCount + 1> kUpperInitials =
    BuildUpperInitials();

// What the initials loop needs of a cell in one byte: the initial of its
// reading out of context, or the legacy code's one byte for a pair without
// a reading (0: the legacy code gives none or two), and in the high
// bit whether a phrase starts with it. A byte, so that the table takes no
// more cache than the legacy code's.
using CellCode = std::uint8_t;
constexpr CellCode kStartsPhrase = 0x80, kInitialBits = 0x7F;

std::array<CellCode, kCells> BuildCellCodes() {
  std::array<CellCode, kCells> codes{};
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    // A pair without a reading whose legacy code is one byte keeps it
    // here too, as full-width forms do.
    const LegacyPiece& legacy = kLegacyPieces[cell];
    codes[cell] =
        static_cast<CellCode>(kUpperInitials[kFrequentSyllables[cell]]);
    if (codes[cell] == 0 && legacy.length == 1 &&
        static_cast<unsigned char>(legacy.text[0]) <= kInitialBits)
      codes[cell] = static_cast<CellCode>(legacy.text[0]);
    if (kPhraseStarts[cell] != kPhraseStarts[cell + 1])
      codes[cell] |= kStartsPhrase;
  }
  return codes;
}

// Whether a surname of the list starts with the hanzi of a cell.
std::array<bool, kCells> BuildSurnameStarts() {
  std::array<bool, kCells> starts{};
  for (const ReadingPhrase& s : Surnames())
    starts[CellIndex(static_cast<unsigned char>(s.gbk[0]),
                     static_cast<unsigned char>(s.gbk[1]))] = true;
  return starts;
}

const std::array<bool, kCells> kSurnameStarts = BuildSurnameStarts();
const std::array<CellCode, kCells> kCellCodes = BuildCellCodes();

// The first two characters of every phrase, as a blocked Bloom filter: a
// 64-bit word chosen by one hash, two bits of it by another. Most hanzi
// that may start a phrase are not followed by one of its second
// characters, and one load from these 32 KB tells so before any search. A
// false alarm (well under 1% of pairs) only costs the search.
constexpr unsigned kBigramWordBits = 12; // 4,096 words

struct BigramProbe {
  std::size_t word;
  std::uint64_t bits;
};

BigramProbe ProbeOf(std::size_t first, std::size_t second) {
  const auto key = static_cast<std::uint32_t>(first * kCells + second);
  const std::uint32_t w = key * 0x9E3779B1u, b = key * 0xC2B2AE35u;
  return {1 + (w >> (32 - kBigramWordBits)),
          (std::uint64_t(1) << (b >> 26)) |
              (std::uint64_t(1) << ((b >> 20) & 63))};
}

// A probe that never passes: word 0 holds no bits.
constexpr BigramProbe kNoProbe{0, 1};

// Word 0 is kNoProbe's, the others the hashes'.
using BigramWords =
    std::array<std::uint64_t, (std::size_t(1) << kBigramWordBits) + 1>;

BigramWords BuildBigrams() {
  BigramWords words{};
  for (const ReadingPhrase& p : BuiltInPhrases()) {
    const auto* b = reinterpret_cast<const unsigned char*>(p.gbk.data());
    const BigramProbe probe =
        ProbeOf(CellIndex(b[0], b[1]), CellIndex(b[2], b[3]));
    words[probe.word] |= probe.bits;
  }
  return words;
}

const BigramWords kBigrams = BuildBigrams();

// Whether the filter lets the pair of cells through.
bool Passes(BigramProbe probe) {
  return (kBigrams[probe.word] & probe.bits) == probe.bits;
}

// The longest built-in phrase at text[pos], whose first character is the
// pair of cell, or nullptr.
[[gnu::noinline]] const ReadingPhrase*
MatchBuiltIn(std::string_view text, std::size_t pos, std::size_t cell) {
  if (!(kCellCodes[cell] & kStartsPhrase) || pos + 3 >= text.size())
    return nullptr;
  const auto lead = static_cast<unsigned char>(text[pos + 2]);
  const auto trail = static_cast<unsigned char>(text[pos + 3]);
  if (!HasCell(lead, trail) || !Passes(ProbeOf(cell, CellIndex(lead, trail))))
    return nullptr;
  const std::span<const ReadingPhrase> phrases = BuiltInPhrases().subspan(
      kPhraseStarts[cell], kPhraseStarts[cell + 1] - kPhraseStarts[cell]);
  return LongestMatch(phrases, text.substr(pos), 2);
}

// The user's phrase, else the listed surname, at the start of a name.
const ReadingPhrase* MatchSurname(std::string_view text,
                                  const UserPhrases* user) {
  const ReadingPhrase* match =
      user ? LongestMatch<ReadingPhrase>(user->phrases, text) : nullptr;
  if (match == nullptr &&
      kSurnameStarts[CellIndex(static_cast<unsigned char>(text[0]),
                               static_cast<unsigned char>(text[1]))])
    match = LongestMatch(Surnames(), text);
  return match;
}

// Calls emit(pos, length, syllable) for each character of text in order,
// with the syllable number of a hanzi's reading in context, or 0 for a
// character that the legacy code codes (anything but a hanzi with a
// reading); stops early when emit returns false. Characters are split as
// the legacy code splits them.
template <typename Emit>
void ForEachReading(std::string_view text, ReadingMode mode,
                    const UserPhrases* user, Emit emit) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // A matched phrase or surname: each of its characters with its syllable.
  auto emitPhrase = [&](std::size_t pos, const ReadingPhrase& phrase) {
    for (std::size_t c = 0; c < phrase.gbk.size() / 2; ++c)
      if (!emit(pos + 2 * c, 2, phrase.syllables[c]))
        return false;
    return true;
  };
  std::size_t pos = 0;
  if (mode == ReadingMode::kNames && !text.empty() &&
      GbkCharLength(text, 0) == 2 && HasCell(bytes[0], bytes[1])) {
    // The surname: the user's phrase, else a listed surname, else the
    // first hanzi alone, never as the start of a built-in phrase.
    if (const ReadingPhrase* match = MatchSurname(text, user)) {
      if (!emitPhrase(0, *match))
        return;
      pos = match->gbk.size();
    } else {
      if (!emit(0, 2, kFrequentSyllables[CellIndex(bytes[0], bytes[1])]))
        return;
      pos = 2;
    }
  }
  while (pos < text.size()) {
    if (GbkCharLength(text, pos) == 1) {
      if (!emit(pos, 1, 0))
        return;
      pos += 1;
      continue;
    }
    const unsigned lead = bytes[pos], trail = bytes[pos + 1];
    if (!HasCell(lead, trail)) [[unlikely]] {
      if (!emit(pos, 2, 0))
        return;
      pos += 2;
      continue;
    }
    const std::size_t cell = CellIndex(lead, trail);
    const ReadingPhrase* match = nullptr;
    if (user)
      match = LongestMatch<ReadingPhrase>(user->phrases, text.substr(pos));
    if (match == nullptr)
      match = MatchBuiltIn(text, pos, cell);
    if (match) {
      if (!emitPhrase(pos, *match))
        return;
      pos += match->gbk.size();
      continue;
    }
    if (!emit(pos, 2, kFrequentSyllables[cell]))
      return;
    pos += 2;
  }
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
    const LegacyPiece& piece = kLegacyPieces[CellIndex(lead, trail)];
    return std::copy(piece.text, piece.text + piece.length, out);
  }
  const std::string code = ConvertToInitials(text.substr(pos, 2));
  return std::copy(code.begin(), code.end(), out);
}

// The initials code of kPhrases and kNames. With a user's dictionary it
// follows ForEachReading; without, the common case, it is the same walk
// unrolled into one load per hanzi that starts no phrase.
void AppendContextInitials(std::string_view text, ReadingMode mode,
                           const UserPhrases* user, std::string& code) {
  // As in the legacy code, no character gives more bytes than it has, so
  // the code is written in place into room the size of the text.
  const std::size_t start = code.size();
  code.resize(start + text.size());
  char* const begin = code.data() + start;
  char* out = begin;
  if (user) {
    ForEachReading(text, mode, user,
                   [&](std::size_t pos, std::size_t length, unsigned syllable) {
                     if (syllable != 0)
                       *out++ = kUpperInitials[syllable];
                     else
                       out = PutLegacyInitials(text, pos, length, out);
                     return true;
                   });
    code.resize(start + (out - begin));
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  auto putPhrase = [&](const ReadingPhrase& phrase) {
    for (std::size_t c = 0; c < phrase.gbk.size() / 2; ++c)
      *out++ = kUpperInitials[phrase.syllables[c]];
    return phrase.gbk.size();
  };
  std::size_t pos = 0;
  if (mode == ReadingMode::kNames && !text.empty() &&
      GbkCharLength(text, 0) == 2 && HasCell(bytes[0], bytes[1])) {
    if (const ReadingPhrase* surname = MatchSurname(text, nullptr)) {
      pos = putPhrase(*surname);
    } else {
      const char initial = static_cast<char>(
          kCellCodes[CellIndex(bytes[0], bytes[1])] & kInitialBits);
      out = initial ? (*out = initial, out + 1)
                    : PutLegacyInitials(text, 0, 2, out);
      pos = 2;
    }
  }
  while (pos < text.size()) {
    const unsigned lead = bytes[pos];
    if (GbkCharLength(text, pos) == 1) {
      *out++ = static_cast<char>(lead); // as typed, spaces and case kept
      pos += 1;
      continue;
    }
    const unsigned trail = bytes[pos + 1];
    if (!HasCell(lead, trail)) [[unlikely]] {
      out = PutLegacyInitials(text, pos, 2, out);
      pos += 2;
      continue;
    }
    const std::size_t cell = CellIndex(lead, trail);
    const CellCode cellCode = kCellCodes[cell];
    // Whether a phrase may start here is a coin toss in running text, a
    // branch the processor cannot foresee; so the filter is read without
    // branching, with kNoProbe where no phrase starts with this hanzi or
    // no pair follows it, and only a pass, which is rare, leads to a
    // search.
    BigramProbe probe = kNoProbe;
    if (pos + 3 < text.size()) {
      const unsigned nextLead = bytes[pos + 2], nextTrail = bytes[pos + 3];
      const bool may =
          HasCell(nextLead, nextTrail) & ((cellCode & kStartsPhrase) != 0);
      const BigramProbe pair = ProbeOf(cell, CellIndex(nextLead, nextTrail));
      const std::uint64_t keep = std::uint64_t(0) - std::uint64_t(may);
      probe.word = pair.word & keep;
      probe.bits = (pair.bits & keep) | (kNoProbe.bits & ~keep);
    }
    if (Passes(probe)) [[unlikely]] {
      if (const ReadingPhrase* phrase = MatchBuiltIn(text, pos, cell)) {
        pos += putPhrase(*phrase);
        continue;
      }
    }
    if (cellCode & kInitialBits) [[likely]]
      *out++ = static_cast<char>(cellCode & kInitialBits);
    else
      out = PutLegacyInitials(text, pos, 2, out);
    pos += 2;
  }
  code.resize(start + (out - begin));
}

void PutSyllable(unsigned syllable, std::int32_t options, std::string& code) {
  const std::string_view text = SyllableText(syllable);
  if (options & pcFullSyllable)
    for (char c : text)
      code += ToUpper(c);
  else
    code += ToUpper(text[0]);
}

void AppendContextPinyinCode(std::string_view text, std::int32_t options,
                             std::size_t maxLen, ReadingMode mode,
                             const UserPhrases* user, std::string& code) {
  const std::size_t start = code.size();
  ForEachReading(text, mode, user,
                 [&](std::size_t pos, std::size_t length, unsigned syllable) {
                   if (syllable != 0)
                     PutSyllable(syllable, options, code);
                   else
                     qorvane::AppendPinyinCode(
                         text.substr(pos, length), options,
                         std::numeric_limits<std::int32_t>::max(), code);
                   return code.size() - start < maxLen;
                 });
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
      if (initialsOnly ? kUpperInitials[slot.syllables[i]] == kUpperInitials[n]
                       : slot.syllables[i] == n)
        return;
    slot.syllables[slot.count++] = n;
  };
  add(static_cast<std::uint16_t>(syllable));
  const std::size_t cell = CellIndex(static_cast<unsigned char>(text[pos]),
                                     static_cast<unsigned char>(text[pos + 1]));
  if (kPolyphoneIndex[cell] != kNoPolyphone)
    for (std::uint16_t n : Polyphones()[kPolyphoneIndex[cell]].syllables)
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
    return AppendContextInitials(text, mode, user, code);
  AppendAllCodes(
      text, user, true, ConvertToInitials(text),
      [text](const std::vector<Slot>& slots,
             const std::vector<std::size_t>& choice, std::string& out) {
        char legacy[2];
        for (std::size_t i = 0; i < slots.size(); ++i) {
          const Slot& s = slots[i];
          if (s.count)
            out += kUpperInitials[s.syllables[choice[i]]];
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
