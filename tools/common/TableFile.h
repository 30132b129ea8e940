#pragma once

#include <string>

namespace qorvane {

/// Writes a generated table to path unless the file already holds it,
/// through a temporary file so that a failed write leaves the old table
/// whole; a failure is reported with Fail.
bool WriteIfChanged(const std::string& path, const std::string& text);

} // namespace qorvane
