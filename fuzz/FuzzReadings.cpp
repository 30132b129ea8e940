// The reading modes on any bytes: the first byte picks the mode, the next
// two the options and limit of the pinyin code, the two after them the
// user's dictionary, the rest is the text.
// Properties: a text without hanzi is coded exactly as in the legacy code;
// an initials code holds a byte for each character but the legacy code's
// numerals, and no more bytes than the text; a cut pinyin code is the start
// of the uncut one; kAll lists at most 16 codes, the legacy code first;
// the phrase and names codes are the same on every code path as the walk
// a character at a time that a user's dictionary takes.
// With a user's dictionary (phrases with the syllables that the legacy
// table lacks, phrases overlapping one another and built-in ones, and
// phrases cut from the text itself with any syllables): the same bounds
// hold, kAll's phrase code is the phrase mode's, and each user's phrase,
// between ASCII or at the start of a name, is coded by its own syllables
// whatever built-in phrase or surname it overlaps.
#include "readings/ContextInitials.h"

#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>
#include <qorvane/Readings.h>

#include "pinyin/CellTable.h"
#include "pinyin/GbkChar.h"
#include "readings/PhraseTables.h"
#include "readings/ReadingSyllables.h"

#include <qorvane/CodePage936.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace qorvane;

using Phrases = std::map<std::string, std::vector<unsigned>>;

// A syllable that a dictionary may name: any of the reading modes' but the
// legacy table's empty entry and its jv, qv, xv.
unsigned WritableSyllable(unsigned seed) {
  const unsigned n = seed % kReadingSyllableCount + 1;
  return n == 394 || (n >= 401 && n <= 403) ? 406 + n % 16 : n;
}

// A dictionary in GBK, and in phrases what it reads each phrase as (the
// last line of a phrase given twice): a fixed part, then phrases of one to
// four hanzi cut from the text where the seed's bits say.
std::string MakeDictionary(std::string_view text, unsigned seed,
                           Phrases& phrases) {
  struct Fixed {
    const char* utf8;
    std::vector<std::string_view> syllables;
  };
  static const Fixed kFixed[] = {
      {"佛山", {"fo", "shan"}},
      {"给力", {"gei", "li"}},
      {"谁", {"shei"}},
      {"嗯", {"ng"}},
      {"哼", {"hng"}},
      {"银行", {"yin", "xing"}},          // inside 中国银行
      {"行长", {"xing", "zhang"}},        // after 银行
      {"庆银", {"qing", "yin"}},          // over 重庆 and 银行
      {"长孙无", {"chang", "sun", "wu"}}, // over the surname 长孙
  };
  std::string dictionary;
  auto add = [&](const std::string& gbk, const std::vector<unsigned>& ns) {
    dictionary += gbk;
    char sep = '\t';
    for (unsigned n : ns) {
      dictionary += sep;
      dictionary += ReadingSyllableText(n);
      if (n % 3 == 0)
        dictionary += static_cast<char>('1' + n % 4);
      sep = ' ';
    }
    dictionary += '\n';
    phrases[gbk] = ns;
  };
  for (const Fixed& fixed : kFixed) {
    std::vector<unsigned> ns;
    for (std::string_view syllable : fixed.syllables)
      for (unsigned n = 1; n <= kReadingSyllableCount; ++n)
        if (ReadingSyllableText(n) == syllable)
          ns.push_back(n);
    add(*GbkFromUtf8(fixed.utf8), ns);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t taken = 0;
  for (std::size_t pos = 0, i = 0; pos < text.size() && taken < 8; ++i) {
    const std::size_t length = GbkCharLength(text, pos);
    if (length == 2 && (seed >> (i % 8) & 1)) {
      const std::size_t want = 1 + (bytes[pos] ^ i) % 4;
      std::string gbk;
      std::vector<unsigned> ns;
      for (std::size_t p = pos; p < text.size() && ns.size() < want; p += 2) {
        if (GbkCharLength(text, p) != 2 || !HasCell(bytes[p], bytes[p + 1]) ||
            CellTable[CellIndex(bytes[p], bytes[p + 1])] == 0)
          break;
        gbk.append(text.substr(p, 2));
        ns.push_back(WritableSyllable(seed * 31 + bytes[p] * 7 + bytes[p + 1]));
      }
      if (!ns.empty()) {
        add(gbk, ns);
        ++taken;
      }
    }
    pos += length;
  }
  return dictionary;
}

std::string Initials(const std::vector<unsigned>& syllables) {
  std::string code;
  for (unsigned n : syllables)
    code += static_cast<char>(ReadingSyllableText(n)[0] - 'a' + 'A');
  return code;
}

std::string Syllables(const std::vector<unsigned>& syllables) {
  std::string code;
  for (unsigned n : syllables)
    for (char c : ReadingSyllableText(n))
      code += static_cast<char>(c - 'a' + 'A');
  return code;
}

// The properties that hold with a user's dictionary.
void CheckWithDictionary(std::string_view text, ReadingMode mode,
                         std::int32_t options, std::int32_t maxLen,
                         unsigned seed) {
  constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();
  Phrases phrases;
  const std::string source = MakeDictionary(text, seed, phrases);
  DictionaryError error;
  const std::optional<UserDictionary> user =
      ParseUserDictionary(source, DictionaryEncoding::kGbk, error);
  if (!user)
    std::abort();
  const std::string initials = ConvertToInitials(text, mode, &*user);
  const std::string whole =
      GetPinyinCode(text, options, kNoLimit, mode, &*user);
  const std::string cut = GetPinyinCode(text, options, maxLen, mode, &*user);
  if (mode == ReadingMode::kAll) {
    // The legacy code first, then the phrase code unless it is the same.
    const std::string legacy = ConvertToInitials(text);
    const std::string phrase =
        ConvertToInitials(text, ReadingMode::kPhrases, &*user);
    if (initials.compare(0, legacy.size(), legacy) != 0)
      std::abort();
    if (text.find(',') == std::string_view::npos && phrase != legacy &&
        initials.compare(legacy.size(), phrase.size() + 1, "," + phrase) != 0)
      std::abort();
  } else if (initials.size() > text.size() ||
             cut.size() != std::min<std::size_t>(whole.size(), maxLen) ||
             whole.compare(0, cut.size(), cut) != 0) {
    std::abort();
  }
  // Each phrase between ASCII, and at the start of a name, takes its own
  // syllables: no built-in phrase or surname takes one of its characters.
  for (const auto& [gbk, ns] : phrases) {
    const std::string between = "x" + gbk + "1";
    if (ConvertToInitials(between, ReadingMode::kPhrases, &*user) !=
            "x" + Initials(ns) + "1" ||
        ConvertToInitials(gbk + "1", ReadingMode::kNames, &*user) !=
            Initials(ns) + "1" ||
        GetPinyinCode(between, pcFullSyllable, kNoLimit, ReadingMode::kPhrases,
                      &*user) != "X" + Syllables(ns) + "1")
      std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 5)
    return 0;
  const auto mode = static_cast<ReadingMode>(data[0] % 4);
  const std::int32_t options = data[1] % 8;
  const std::int32_t maxLen = data[2] % 32 + 1;
  const unsigned seed = data[3] | unsigned(data[4]) << 8;
  const std::string_view text(reinterpret_cast<const char*>(data + 5),
                              size - 5);
  constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

  const std::string initials = ConvertToInitials(text, mode);
  const std::string whole = GetPinyinCode(text, options, kNoLimit, mode);
  const std::string cut = GetPinyinCode(text, options, maxLen, mode);
  const std::string legacy = ConvertToInitials(text);
  if (mode != ReadingMode::kLegacy)
    CheckWithDictionary(text, mode, options, maxLen, seed);

  // A hanzi that the cell table reads, or that only the reading modes'
  // frequent readings do (佛 fo, 给 gei).
  static const std::vector<bool> readByModes = [] {
    std::vector<bool> read(0x10000, false);
    for (const CodeReading& r : FrequentReadings())
      read[r.code] = true;
    return read;
  }();
  bool hasHanzi = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    if (length == 2) {
      const auto lead = static_cast<unsigned char>(text[pos]);
      const auto trail = static_cast<unsigned char>(text[pos + 1]);
      hasHanzi = hasHanzi ||
                 (HasCell(lead, trail) && CellTable[CellIndex(lead, trail)]) ||
                 readByModes[lead << 8 | trail];
    }
    pos += length;
  }
  if (!hasHanzi &&
      (initials != legacy || whole != GetPinyinCode(text, options, kNoLimit)))
    std::abort();
  if (!hasHanzi && mode != ReadingMode::kLegacy) {
    // No hanzi, no user's phrase either.
    Phrases phrases;
    DictionaryError error;
    const std::optional<UserDictionary> user = ParseUserDictionary(
        MakeDictionary(text, seed, phrases), DictionaryEncoding::kGbk, error);
    if (!user || ConvertToInitials(text, mode, &*user) != legacy)
      std::abort();
  }
  if (mode == ReadingMode::kPhrases || mode == ReadingMode::kNames) {
    static const UserDictionary empty = [] {
      DictionaryError error;
      return *ParseUserDictionary("", DictionaryEncoding::kUtf8, error);
    }();
    if (ConvertToInitials(text, mode, &empty) != initials)
      std::abort();
    for (CodePath path :
         {CodePath::kScalar, CodePath::kBlocks, CodePath::kWideBlocks}) {
      std::string code;
      if (PathSupported(path))
        AppendContextInitialsOn(path, text, mode, code);
      if (PathSupported(path) && code != initials)
        std::abort();
    }
  }
  if (mode == ReadingMode::kAll) {
    if (initials.compare(0, legacy.size(), legacy) != 0 ||
        (initials.size() > legacy.size() && initials[legacy.size()] != ','))
      std::abort();
    if (legacy.find(',') == std::string::npos &&
        std::count(initials.begin(), initials.end(), ',') >=
            std::ptrdiff_t(kMaxReadingCodes))
      std::abort();
    return 0;
  }
  if (initials.size() > text.size() || cut.size() > std::size_t(maxLen) ||
      whole.compare(0, cut.size(), cut) != 0 ||
      cut.size() != std::min<std::size_t>(whole.size(), maxLen))
    std::abort();
  return 0;
}
