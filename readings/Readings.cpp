// The reading modes' public requests, each handed to the job that makes
// it: the legacy code, the code loops' fast path or the walk for the
// phrase and names modes (ContextInitials, ContextPinyinCode), and the
// every-reading enumeration (AllReadings).

#include <qorvane/Readings.h>

#include "pinyin/CodeLoops.h"
#include "readings/AllReadings.h"
#include "readings/ContextInitials.h"
#include "readings/ContextPinyinCode.h"
#include "readings/UserPhrases.h"
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

namespace qorvane {
namespace {

const UserPhrases* PhrasesOf(const UserDictionary* dictionary) {
  return dictionary ? dictionary->phrases.get() : nullptr;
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
    return AppendContextInitials(DefaultCodePath(), text, mode, user, code);
  AppendAllInitials(text, user, code);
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
  const UserPhrases* user = PhrasesOf(dictionary);
  if (mode != ReadingMode::kAll)
    return AppendContextPinyinCode(text, options,
                                   static_cast<std::size_t>(maxLen), mode, user,
                                   code);
  AppendAllPinyinCodes(text, options, maxLen, user, code);
}

std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen, ReadingMode mode,
                          const UserDictionary* dictionary) {
  std::string code;
  AppendPinyinCode(text, options, maxLen, mode, code, dictionary);
  return code;
}

} // namespace qorvane
