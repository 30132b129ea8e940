#include "PairTables.h"
#include "CellTableData.h"

namespace qorvane {
namespace {

constexpr PairRows BuildPairInitials() {
  PairRows rows{};
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
    for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
      rows.rows[lead - kFirstLead][trail - kFirstTrail] =
          PairEntry(detail::kCellTable, lead, trail, 0);
  return rows;
}

constexpr PairRow BuildFullWidthKept() {
  PairRow row{};
  for (unsigned trail = kFirstTrail; trail <= 0xFF; ++trail)
    row[trail - kFirstTrail] =
        PairEntry(detail::kCellTable, 0xA3, trail, pcKeepAll);
  return row;
}

// Built once, as constants the flat rows below can be made of.
constexpr PairRows kPairInitialsRows = BuildPairInitials();
constexpr PairRow kFullWidthKeptRow = BuildFullWidthKept();

} // namespace

constinit const PairRows kPairInitials = kPairInitialsRows;
constinit const PairRow kFullWidthKept = kFullWidthKeptRow;

namespace {

constexpr std::array<const char*, 256> BuildCoderRows(bool keepAll) {
  std::array<const char*, 256> rows{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool isLead = byte >= unsigned(kFirstLead) && byte <= unsigned(kLastLead);
    rows[byte] = keepAll && byte == 0xA3 ? kFullWidthKept.data()
                 : isLead ? kPairInitials.rows[byte - kFirstLead].data()
                          : kPairInitials.rows[0].data();
  }
  return rows;
}

} // namespace

constinit const std::array<const char*, 256> kCoderRows[2] = {
    BuildCoderRows(false), BuildCoderRows(true)};

namespace {

constexpr FlatPairRows BuildCoderFlatRows(bool keepAll) {
  FlatPairRows flat{};
  for (unsigned lead = kFirstLead; lead <= unsigned(kLastLead); ++lead)
    flat.rows[lead - kFirstLead] = keepAll && lead == 0xA3
                                       ? kFullWidthKeptRow
                                       : kPairInitialsRows.rows[lead - kFirstLead];
  return flat;
}

} // namespace

constinit const FlatPairRows kCoderFlatRows[2] = {BuildCoderFlatRows(false),
                                                  BuildCoderFlatRows(true)};

} // namespace qorvane
