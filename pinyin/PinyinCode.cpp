#include <qorvane/PinyinCode.h>

#include "CellTable.h"
#include "CodeLoops.h"
#include "PairCode.h"
#include "PairTables.h"

namespace qorvane {

char* PutPairCode(unsigned char lead, unsigned char trail, std::int32_t options,
                  char* out) {
  return detail::PutPairCodeOn(CellTable, lead, trail, options, out);
}

namespace {

// The initials code under each set of pcMarkUnknown and pcKeepAll: the
// shared per-pair initials, and the pair rule for the rest.
constexpr ByteCodeRule InitialsRule(std::int32_t options) {
  const bool keepAll = options & pcKeepAll;
  return {kCoderRows[keepAll],
          keepAll ? kOneByteUpperKept : kOneByteUpperAlnum,
          true,
          keepAll,
          (options & pcMarkUnknown) ? '?' : kPairNothing,
          options,
          PutPairCode};
}

constexpr ByteCodeRule kInitialsRules[] = {
    InitialsRule(0), InitialsRule(pcMarkUnknown), InitialsRule(pcKeepAll),
    InitialsRule(pcMarkUnknown | pcKeepAll)};

} // namespace

void AppendPinyinCodeOn(CodePath path, std::string_view text,
                        std::int32_t options, std::int32_t maxLen,
                        std::string& code) {
  if (options < 0 || maxLen <= 0)
    return;
  options &= pcFullSyllable | pcMarkUnknown | pcKeepAll;
  const auto maxBytes = static_cast<std::size_t>(maxLen);
  // Once the limit is reached nothing later can change the cut result, so
  // the loops stop there.
  if (options & pcFullSyllable) {
    // Whole syllables of a Chinese text run about 1.3 times its GBK bytes.
    AppendByStretches(text, kMaxPairCodeLength, text.size() / 2 * 3, maxBytes,
                      code,
                      [&](std::size_t pos, std::size_t until, char*& out,
                          std::size_t limit) {
                        return PutSyllableCode(path, text, options, pos, until,
                                               out, limit);
                      },
                      [&](char*& out, std::size_t limit) {
                        PutSyllableCodeScalar(text, options, 0, text.size(),
                                              out, out + limit);
                      });
    return;
  }
  const ByteCodeRule& rule = kInitialsRules[options >> 1];
  // A numeral or Greek letter gives two bytes, but never more than its own.
  AppendByStretches(
      text, 2, text.size(), maxBytes, code,
      [&](std::size_t pos, std::size_t until, char*& out, std::size_t limit) {
        return PutByteCode(path, rule, text, pos, until, out, limit);
      },
      [&](char*& out, std::size_t limit) {
        PutByteCodeScalar(rule, text, 0, text.size(), out, out + limit);
      });
}

void AppendPinyinCode(std::string_view text, std::int32_t options,
                      std::int32_t maxLen, std::string& code) {
  AppendPinyinCodeOn(DefaultCodePath(), text, options, maxLen, code);
}

std::string GetPinyinCode(std::string_view text, std::int32_t options,
                          std::int32_t maxLen) {
  std::string code;
  AppendPinyinCode(text, options, maxLen, code);
  return code;
}

} // namespace qorvane
