#pragma once

#include <qorvane/Readings.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// The dictionary encoding named "auto", "utf-8" or "gbk", in any case, or
/// as "utf8", "cp936" or "gb2312" (read as GBK, which holds it); else
/// nullopt.
std::optional<DictionaryEncoding>
DictionaryEncodingFromName(std::string_view name);

/// Reads and parses the user's dictionary at path. Each warning is written
/// to err as "pinyincode: PATH: line N: ..."; on a file that cannot be read
/// (with the system's reason) or a bad line, so is the error, and the result
/// is nullopt.
std::optional<UserDictionary> LoadDictionaryFile(const std::string& path,
                                                 DictionaryEncoding encoding,
                                                 std::ostream& err);

} // namespace qorvane
