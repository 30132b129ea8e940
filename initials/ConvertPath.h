#pragma once

#include "CodeLoops.h"

#include <string>
#include <string_view>

namespace qorvane {

/// AppendInitials on the given path, for the tests and benchmarks that set
/// the two side by side.
void AppendInitialsOn(CodePath path, std::string_view text, std::string& code);

} // namespace qorvane
