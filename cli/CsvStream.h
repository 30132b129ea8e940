#pragma once

#include "cli/StreamIo.h"
#include "cli/TextCode.h"
#include "cli/TextMatch.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace qorvane {

/// Which field of each row is coded, and how the rows are written.
struct CsvSettings {
  char delimiter = ',';              // '\t' for tab-separated text
  bool header = false;               // the first row names the fields
  std::string headerName = "拼音码"; // in the encoding of the data
  std::size_t column = 1;            // 1-based; used when columnName is empty
  std::string columnName;            // a header field, with header only
};

/// Copies the rows of CSV or of tab-separated text from in to out, each
/// with one more field at its end: the code of its field number column.
/// Rows are read as Python's csv module reads them: quoted fields, doubled
/// quotes, line breaks inside quotes, rows ending at CR LF, LF or CR; text
/// after a field's closing quote belongs to the field, and a quote inside
/// an unquoted field is text. Every byte of the input is kept as it was;
/// the added field is quoted when it must be. Every row gives one row: one
/// without that field, or whose field is not of the encoding, gets an empty
/// field and is named on err (the first few; then a count); one whose quote
/// is still open at the end of the input is written unchanged and named.
/// The status is 0; 1 when a row was refused or the input or output
/// failed; 2 when the header lacks the field named or numbered.
StreamResult CodeCsvStream(const CodeSettings& settings, const CsvSettings& csv,
                           const StreamSettings& stream, std::istream& in,
                           std::ostream& out, std::ostream& err);

/// Searches the rows as MatchLineStream searches lines, by their field
/// number column: writes each row selected as it was read, the header row
/// too when there is one (but with count); a row without that field, or
/// whose field is not of the encoding, is named and taken as not matching,
/// as is one whose quote is still open at the end of the input. The
/// status is grep's: 0 when a row was selected, 1 when none was, 2 when the
/// header lacks the field or the input or output failed.
StreamResult MatchCsvStream(const MatchSettings& settings,
                            const CsvSettings& csv,
                            const StreamSettings& stream, std::istream& in,
                            std::ostream& out, std::ostream& err);

/// The field as a CSV writer must write it: as it is, or in quotes with its
/// quotes doubled when it holds the delimiter, a quote, CR or LF.
void AppendCsvField(std::string_view field, char delimiter, std::string& out);

} // namespace qorvane
