#pragma once

// The head and the writing of pinyin/CellTable.inc.

#include "UnihanReadings.h"

#include <string>

namespace qorvane {

/// The table's banner: the generator, the source with its version and
/// package, and how to regenerate.
std::string Banner(const Unihan& unihan, const std::string& sourcePackage);

/// Writes text to path unless the file already holds it, through a
/// temporary file so that a failed write leaves the old table whole.
bool WriteIfChanged(const std::string& path, const std::string& text);

} // namespace qorvane
