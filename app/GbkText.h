#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qorvane {

/// The GBK form of what a box shows, as the logic reads it. A character that
/// code page 936 lacks (an emoji, a hangul syllable, a lone surrogate)
/// becomes "?".
std::string GbkFromQString(const QString& text);

/// GBK text as a box shows it; what is no valid GBK shows as U+FFFD.
QString QStringFromGbk(std::string_view gbk);

} // namespace qorvane
