#pragma once

#include "cli/StreamIo.h"
#include "cli/TextCode.h"

#include <iosfwd>

namespace qorvane {

/// Codes the input line by line into out, each line with its own line end
/// (LF, CR LF, or none on a last line): every line gives one line, in
/// order. Input is read and output written in blocks; memory stays within
/// the longest line and a few blocks. A line that is not valid UTF-8, or
/// that does not fit in memory, gives an empty line and is named on err
/// (the first few; then a count), and the others are coded. The status is
/// 0, or 1 when a line was refused or the input or output failed.
StreamResult CodeLineStream(const CodeSettings& settings,
                            const StreamSettings& stream, std::istream& in,
                            std::ostream& out, std::ostream& err);

} // namespace qorvane
