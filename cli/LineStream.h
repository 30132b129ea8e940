#pragma once

#include "StreamIo.h"
#include "TextCode.h"

#include <iosfwd>

namespace qorvane {

/// Codes standard input line by line into out, each line with its own line
/// end (LF, CR LF, or none on a last line). Input is read and output written
/// in blocks; memory stays within the longest line and a few blocks. A line
/// that is not valid UTF-8, or that does not fit in memory, is named on err
/// and left out, and the others are coded. Returns the exit status: 0, or 1
/// when a line was left out or the input or output failed.
int CodeLineStream(const CodeSettings& settings, const StreamSettings& stream,
                   std::istream& in, std::ostream& out, std::ostream& err);

} // namespace qorvane
