#pragma once

#include "cli/TextCode.h"

#include <qorvane/Match.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qorvane {

/// What pinyincode --match looks for and what it prints of each line or
/// row that it selects: those that match, or with invert those that do not.
struct MatchSettings {
  MatchQuery query;
  unsigned flags = kMatchAnywhere; // kMatchAtStart with --match-start
  bool invert = false;
  bool count = false;        // print how many were selected, not them
  bool onlyMatching = false; // print the matched characters alone
  CodeSettings text{};       // the input's encoding: gbk, fourByte, fromUtf16
};

/// The part of text, in the encoding of the settings, that the query
/// matches: the characters of the first match; nullopt when it does not
/// match. UTF-8 text must be valid. gbk is a scratch buffer kept by the
/// caller, for GB18030 text, whose four-byte sequences are characters that
/// code page 936 lacks: each breaks a run.
std::optional<std::string_view> FindMatch(const MatchSettings& settings,
                                          std::string_view text,
                                          std::string& gbk);

/// Whether the query matches text: FindMatch(...).has_value(), in one pass.
bool TextMatches(const MatchSettings& settings, std::string_view text,
                 std::string& gbk);

/// The status of a search that selected that many lines or rows, as grep
/// gives it: 0 when it selected one, 1 when none, 2 when it failed.
inline int SearchStatus(bool failed, std::uint64_t selected) {
  return failed ? 2 : selected > 0 ? 0 : 1;
}

} // namespace qorvane
