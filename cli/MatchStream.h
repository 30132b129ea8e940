#pragma once

#include "cli/StreamIo.h"
#include "cli/TextMatch.h"

#include <iosfwd>

namespace qorvane {

/// Searches the input line by line, as grep does: writes to out each line
/// that the query matches (with invert, each that it does not) as it was
/// read, with its line end; with onlyMatching the matched part alone and
/// the line end; with count nothing but the number of lines selected. Input
/// is read and output written in blocks, as CodeLineStream does, and memory
/// stays within the longest line and a few blocks. A byte-order mark is
/// written before the first line written. A line that is not valid UTF-8
/// is named on err (the first few; then a count) and taken as not
/// matching; one that does not fit in memory is named and left out. The
/// status is grep's: 0 when a line was selected, 1 when none was, 2 when a
/// line was left out or the input or output failed.
StreamResult MatchLineStream(const MatchSettings& settings,
                             const StreamSettings& stream, std::istream& in,
                             std::ostream& out, std::ostream& err);

} // namespace qorvane
