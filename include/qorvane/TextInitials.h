#pragma once

// GetTextInitials: the level-1 classifier over a whole text, one byte a
// character, for callers that want to know which characters GB 2312's
// reading order alone can code.

#include <qorvane/Export.h>

#include <string>
#include <string_view>

namespace qorvane {

/// The level-1 classifier over a whole text, for callers that want to know
/// which characters GB 2312's reading order alone can code: one byte for
/// each character of GBK text, split as ConvertToInitials splits it. A
/// two-byte character gives the InitialRanges letter of its code, or kBlank
/// where no run contains it; an ASCII character gives itself; a lone byte
/// 0x80 or above (0x80, 0xFF, a lead byte without its trail) gives kBlank.
///
/// ConvertToInitials (<qorvane/Convert.h>) is the initials code itself and
/// answers every character: where this classifier gives a run's letter it
/// gives the same letter; every blank it fills, a two-byte character with
/// its pinyin code under pcKeepAll (possibly nothing, possibly two bytes), a
/// lone byte with that byte as typed. The two share the splitting rule and
/// the run table, and nothing else.
QORVANE_API std::string GetTextInitials(std::string_view text);

} // namespace qorvane
