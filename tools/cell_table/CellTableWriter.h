#pragma once

// The head of pinyin/CellTable.inc.

#include "tools/common/UnihanReadings.h"

#include <string>

namespace qorvane {

/// The table's banner: the generator, the source with its version and
/// package, and how to regenerate.
std::string Banner(const Unihan& unihan, const std::string& sourcePackage);

} // namespace qorvane
