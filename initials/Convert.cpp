#include <qorvane/Convert.h>

#include "initials/ConvertPath.h"
#include "initials/LevelOneRuns.h"
#include "pinyin/CellTableData.h"
#include "pinyin/PairCode.h"
#include "pinyin/PairTables.h"
#include <qorvane/PinyinCode.h>

#include <array>
#include <cstdint>
#include <limits>

namespace qorvane {
namespace {

// The code of a two-byte character: its run's letter, or else its own
// piece with pcKeepAll (none, one or two bytes).
char* PutPairInitials(unsigned char lead, unsigned char trail, std::int32_t,
                      char* out) {
  const char letter = GetCodeInitial(static_cast<std::uint16_t>(lead << 8 | trail));
  if (letter == kBlank)
    return PutPairCode(lead, trail, pcKeepAll, out);
  *out = letter;
  return out + 1;
}

constexpr unsigned kSpanFirstLead = detail::kSpanFirst >> 8;
constexpr unsigned kSpanLastLead = detail::kSpanLast >> 8;
constexpr unsigned kSpanLeads = kSpanLastLead - kSpanFirstLead + 1; // 40

// Convert's own rows, those of the level-1 span: the run's letter where a
// run holds the code, and the coder's entry elsewhere (选 .. 迅, and the
// codes of the rows outside the span).
struct SpanRows {
  PairRow rows[kSpanLeads];
};

constexpr SpanRows BuildSpanRows() {
  SpanRows span{};
  for (unsigned lead = kSpanFirstLead; lead <= kSpanLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail) {
      const char letter = detail::SpanLetter(lead << 8 | trail);
      span.rows[lead - kSpanFirstLead][trail - kFirstTrail] =
          letter != kBlank
              ? letter
              : PairEntry(detail::kCellTable, lead, trail, pcKeepAll);
    }
  return span;
}

constexpr SpanRows kSpanRows = BuildSpanRows();

constexpr std::array<const char*, 256> BuildConvertRows() {
  std::array<const char*, 256> rows{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (byte >= kSpanFirstLead && byte <= kSpanLastLead)
      rows[byte] = kSpanRows.rows[byte - kSpanFirstLead].data();
    else if (byte == 0xA3)
      rows[byte] = kFullWidthKept.data();
    else if (byte >= unsigned(kFirstLead) && byte <= unsigned(kLastLead))
      rows[byte] = kPairInitials.rows[byte - kFirstLead].data();
    else
      rows[byte] = kPairInitials.rows[0].data(); // never read
  }
  return rows;
}

constinit const std::array<const char*, 256> kConvertRows = BuildConvertRows();

// The same rows flat, for the AVX-512 loop: derived here from the rule as
// the coder's rows are, since those are another file's.
constexpr FlatPairRows BuildConvertFlatRows() {
  FlatPairRows flat{};
  for (unsigned lead = kFirstLead; lead <= unsigned(kLastLead); ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
      flat.rows[lead - kFirstLead][trail - kFirstTrail] =
          lead >= kSpanFirstLead && lead <= kSpanLastLead
              ? kSpanRows.rows[lead - kSpanFirstLead][trail - kFirstTrail]
              : PairEntry(detail::kCellTable, lead, trail,
                          lead == 0xA3 ? pcKeepAll : 0);
  return flat;
}

constexpr FlatPairRows kConvertFlat = BuildConvertFlatRows();
constinit const FlatPairRows kConvertFlatRows = kConvertFlat;
constinit const RowStretches kConvertStretches = StretchesOfRows(kConvertFlat);

// One-byte characters as typed, spaces and case kept; a pair without a
// reading gives nothing.
constexpr ByteCodeRule kConvertRule = {kConvertRows,
                                       kConvertFlatRows,
                                       &kConvertStretches,
                                       kOneByteAsTyped,
                                       false,
                                       true,
                                       kPairNothing,
                                       0,
                                       PutPairInitials};

} // namespace

char ConvertPairEntry(unsigned char lead, unsigned char trail) {
  return kConvertRows[lead][trail - kFirstTrail];
}

void AppendInitialsOn(CodePath path, std::string_view text, std::string& code) {
  // A two-byte character gives at most two bytes here (⑩, Θ), so the code
  // is never longer than the text.
  AppendByStretches(
      text, 2, text.size(), std::numeric_limits<std::size_t>::max(), code,
      [&](std::size_t pos, std::size_t until, char*& out, std::size_t limit) {
        return PutByteCode(path, kConvertRule, text, pos, until, out, limit);
      },
      [&](char*& out, std::size_t limit) {
        PutByteCodeScalar(kConvertRule, text, 0, text.size(), out, out + limit);
      });
}

void AppendInitials(std::string_view text, std::string& code) {
  if (char name[kNamePairs];
      PutNameCode(DefaultCodePath(), kConvertFlatRows, text, name)) {
    code.append(name, text.size() / 2);
    return;
  }
  AppendInitialsOn(DefaultCodePath(), text, code);
}

std::string ConvertToInitials(std::string_view text) {
  if (char name[kNamePairs];
      PutNameCode(DefaultCodePath(), kConvertFlatRows, text, name))
    return NameCode(name, text.size() / 2);
  if (text.size() <= kShortText)
    return ShortTextCode(text.size(), 2, text.size(),
                         [&](char*& out, std::size_t limit) {
                           PutByteCodeScalar(kConvertRule, text, 0,
                                             text.size(), out, out + limit);
                         });
  std::string code;
  AppendInitials(text, code);
  return code;
}

} // namespace qorvane
