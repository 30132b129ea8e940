/*
 * Defines the one CellTable object, so only this source evaluates the costly compile-time list.
 */
#include "pinyin/CellTable.h"
#include "pinyin/CellTableData.h"

namespace qorvane {

// constinit forces static initialization, so other sources' static initializers never see it
// unfilled.
constinit const std::array<std::uint16_t, kCellRows* kCellColumns> CellTable =
    detail::kCellTable;

} // namespace qorvane
