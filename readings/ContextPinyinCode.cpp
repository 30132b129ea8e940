#include "readings/ContextPinyinCode.h"

#include "readings/CellReadings.h"
#include "readings/ReadingWalk.h"

#include <qorvane/PinyinCode.h>

#include <algorithm>
#include <limits>

namespace qorvane {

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

} // namespace qorvane
