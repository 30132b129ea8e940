#pragma once

// The reading modes, opt-in beside the legacy code: each hanzi read in
// context, by phrases (kPhrases), as a personal name (kNames), or in every
// reading of its polyphones for search keys (kAll); the user's own
// dictionary of phrases (ParseUserDictionary), matched before the built-in
// ones; and ConvertToInitials, AppendInitials, GetPinyinCode and
// AppendPinyinCode in a mode, with or without that dictionary.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qorvane/Export.h>
#include <qorvane/PinyinCode.h> // the option bits

namespace qorvane {

/// How the codes of hanzi are read. The legacy code, the default, codes each
/// character on its own, a level-1 hanzi by its GB 2312 run. The other modes
/// take every hanzi's letter from its reading in context and code every
/// other character (ASCII, numerals, Greek, full-width forms, a pair without
/// a reading) exactly as the legacy code does, split as it splits.
enum class ReadingMode {
  kLegacy,  ///< the code of ConvertToInitials and GetPinyinCode
  kPhrases, ///< phrases matched longest first, else each hanzi's most
            ///< frequent reading: 重庆银行 gives CQYH
  kNames,   ///< a personal name: the surname (one hanzi, or two for a
            ///< compound surname) read as a surname, the rest as kPhrases:
            ///< 单雄信 gives SXX; a historical name that reads specially as
            ///< a whole is taken whole first: 冒顿 gives MD
  kAll,     ///< every reading of the polyphones, for search keys: the legacy
            ///< code, the kPhrases code, then the others, comma-joined
};

/// The mode named "legacy", "phrases", "names" or "all", or nullopt.
QORVANE_API std::optional<ReadingMode> ReadingModeFromName(std::string_view name);

/// The most codes that kAll lists. The codes come in a fixed order: the
/// legacy code, the kPhrases code, then the other combinations of the
/// polyphones' readings, the first hanzi's readings varying slowest, each
/// hanzi's readings in the order of Unihan's kMandarin then kHanyuPinyin
/// values. Past 16 codes (or 1,024 combinations tried) the rest are left
/// out. A comma in the text itself stays in each code.
inline constexpr std::size_t kMaxReadingCodes = 16;

/// The user's own phrases and their readings, parsed by ParseUserDictionary
/// and matched before anything built in (see there). Copies share the
/// parsed phrases.
struct UserDictionary {
  std::shared_ptr<const struct UserPhrases> phrases;
};

/// The encoding of a user's dictionary, which need not be that of the text
/// it codes. kAuto lets a byte-order mark decide, else reads UTF-8 when the
/// whole text is valid UTF-8, else GBK.
enum class DictionaryEncoding { kUtf8, kGbk, kAuto };

/// Where and why a user's dictionary is bad: a line number from 1 and a
/// message naming the line.
struct DictionaryError {
  std::size_t line = 0;
  std::string message;
};

/// The most characters of one phrase of a user's dictionary.
inline constexpr std::size_t kMaxUserPhraseChars = 8;

/// Parses a user's dictionary: a line per phrase, the phrase (hanzi of GBK,
/// at most kMaxUserPhraseChars), a tab, its syllables separated by spaces;
/// "#" starts a comment, blank lines are skipped, line ends may be "\n" or
/// "\r\n". A syllable is written as the user writes pinyin: in either case,
/// with or without tones, as tone marks (dà, lǚ, nüè) or as a tone number
/// 0 to 5 at its end (da4, lv3, nu:3); ü may be written ü, v or u:, and lüe
/// and nüe also lue and nue. In a GBK dictionary the tone-marked letters are
/// those of GBK's row 8 (ā 0xA8A1 to ü 0xA8B9). A UTF-8 byte-order mark at
/// the start is skipped (and makes kAuto read UTF-8; with kGbk it is an
/// error); a UTF-16 one is an error on line 1 that says to save the file as
/// UTF-8 or GBK.
///
/// On the first bad line (an unknown syllable, a count of syllables that
/// differs from the phrase's characters, a character outside GBK or no
/// hanzi, text that is not of the encoding) returns nullopt and says why in
/// error. A phrase given twice takes its last line, and a message naming
/// both lines is appended to warnings: "line 7: '银行' is also on line 3;
/// line 7 is used". Messages are UTF-8, whatever the encoding.
///
/// The syllables are those of the reading modes: the legacy code's, and
/// those it lacks (fo, gei, dei, den, eng, kei, lo, nun, rua, chua, shei,
/// zhei, tei, fiao, the interjections ng, hm, hng). A hanzi to which the legacy
/// code gives no reading (佛) may stand in a phrase; the legacy code itself
/// never reads a dictionary.
///
/// In kPhrases, kNames and kAll the user's phrases come first: they are
/// found over the whole text before anything else, at each character from
/// left to right the longest one that starts there, the search going on
/// after it (of 银行 and 行长, 银行长 takes 银行). Built-in phrases and
/// surnames then code only what lies between them, and never a character
/// that a user's phrase took: one that would reach into a user's phrase is
/// not used, and the characters it would have covered take shorter
/// built-in phrases or their own readings. With 银行 read yin xing,
/// 中国银行 gives ZGYX, not the built-in ZGYH. A name's surname is looked
/// for only when no user's phrase starts the text, and a compound surname
/// only when it ends before the first one. A text in which no user's phrase
/// occurs is coded as without a dictionary.
QORVANE_API std::optional<UserDictionary> ParseUserDictionary(
    std::string_view text, DictionaryEncoding encoding, DictionaryError& error,
    std::vector<std::string>& warnings);

/// ParseUserDictionary without the warnings.
QORVANE_API std::optional<UserDictionary> ParseUserDictionary(std::string_view text,
                                                  DictionaryEncoding encoding,
                                                  DictionaryError& error);

/// The initials code of GBK text in a mode, by the "转换" rule: a hanzi's
/// upper-case initial, a one-byte character as typed. kLegacy gives
/// ConvertToInitials(text); dictionary may be null.
QORVANE_API std::string ConvertToInitials(std::string_view text, ReadingMode mode,
                              const UserDictionary* dictionary = nullptr);

/// Appends ConvertToInitials(text, mode, dictionary) to code.
QORVANE_API void AppendInitials(std::string_view text, ReadingMode mode, std::string& code,
                    const UserDictionary* dictionary = nullptr);

/// The pinyin code of GBK text in a mode, under GetPinyinCode's options and
/// cut to maxLen bytes as it cuts (in kAll, each code is cut). kLegacy gives
/// GetPinyinCode(text, options, maxLen).
QORVANE_API std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen, ReadingMode mode,
                          const UserDictionary* dictionary = nullptr);

/// Appends GetPinyinCode(text, options, maxLen, mode, dictionary) to code.
QORVANE_API void AppendPinyinCode(std::string_view text, std::int32_t options,
                      std::int32_t maxLen, ReadingMode mode, std::string& code,
                      const UserDictionary* dictionary = nullptr);

} // namespace qorvane
