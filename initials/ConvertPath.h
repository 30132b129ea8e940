#pragma once

#include "pinyin/CodeLoops.h"

#include <string>
#include <string_view>

namespace qorvane {

/// AppendInitials on the given path, for the tests and benchmarks that set
/// the two side by side.
void AppendInitialsOn(CodePath path, std::string_view text, std::string& code);

/// AppendInitialsOfUtf8 on the given path.
bool AppendInitialsOfUtf8On(CodePath path, std::string_view utf8,
                            std::string& code);

/// Convert's table entry for the two-byte character (lead, trail): its code
/// when that is one byte, else a mark of PairTables.h (kPairNothing or
/// kPairUnknown where it gives nothing, kPairSlow where its own rule
/// decides).
char ConvertPairEntry(unsigned char lead, unsigned char trail);

} // namespace qorvane
