#pragma once

#include <qorvane/Export.h>

#include <string>
#include <string_view>

namespace qorvane {

/// One byte for each character of GBK text, split as GbkCharLength says: the
/// InitialRanges letter of a two-byte character, or kBlank where no run
/// contains it; an ASCII character as it is; kBlank for a lone byte 0x80 or
/// above (0x80, 0xFF, a lead byte without its trail).
QORVANE_API std::string GetTextInitials(std::string_view text);

} // namespace qorvane
