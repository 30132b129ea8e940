#include <qorvane/PinyinCode.h>

#include "pinyin/CellTable.h"
#include "pinyin/CodeLoops.h"
#include "pinyin/PairCode.h"
#include "pinyin/PairTables.h"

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
          kCoderFlatRows[keepAll],
          nullptr, // the readings' initials are no runs in level 1
          keepAll ? kOneByteUpperKept : kOneByteUpperAlnum,
          true,
          keepAll,
          (options & pcMarkUnknown) ? '?' : kPairNothing,
          options,
          PutPairCode};
}

constexpr ByteCodeRule kInitialsPlain = InitialsRule(0),
                       kInitialsMarked = InitialsRule(pcMarkUnknown),
                       kInitialsKept = InitialsRule(pcKeepAll),
                       kInitialsBoth = InitialsRule(pcMarkUnknown | pcKeepAll);
constexpr const ByteCodeRule* kInitialsRules[] = {
    &kInitialsPlain, &kInitialsMarked, &kInitialsKept, &kInitialsBoth};

// The initials of a short text under a rule known at compile time, so that
// the scalar loop has its tables and choices built in.
template <const ByteCodeRule& Rule>
std::string ShortInitials(std::string_view text, std::size_t maxBytes) {
  if (char name[kNamePairs];
      PutNameCode(DefaultCodePath(), Rule.flat, text, name))
    return NameCode(name, std::min(text.size() / 2, maxBytes));
  return ShortTextCode(text.size(), 2, maxBytes,
                       [&](char*& out, std::size_t limit) {
                         PutByteCodeScalar(Rule, text, 0, text.size(), out,
                                           out + limit);
                       });
}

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
  const ByteCodeRule& rule = *kInitialsRules[options >> 1];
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
  if (text.size() <= kShortText && options >= 0 && maxLen > 0) {
    options &= pcFullSyllable | pcMarkUnknown | pcKeepAll;
    const auto maxBytes = static_cast<std::size_t>(maxLen);
    if (options & pcFullSyllable)
      return ShortTextCode(text.size(), kMaxPairCodeLength, maxBytes,
                           [&](char*& out, std::size_t limit) {
                             PutSyllableCodeScalar(text, options, 0,
                                                   text.size(), out,
                                                   out + limit);
                           });
    switch (options >> 1) {
    case 0:
      return ShortInitials<kInitialsPlain>(text, maxBytes);
    case 1:
      return ShortInitials<kInitialsMarked>(text, maxBytes);
    case 2:
      return ShortInitials<kInitialsKept>(text, maxBytes);
    default:
      return ShortInitials<kInitialsBoth>(text, maxBytes);
    }
  }
  std::string code;
  AppendPinyinCode(text, options, maxLen, code);
  return code;
}

} // namespace qorvane
