#pragma once

// How the table generator reports what it finds wrong: every failed check
// is printed, counted, and keeps the table from being written.

#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// Reports a failed check at where ("file:line", a code, a zone).
void Fail(const std::string& where, const std::string& what);

/// The number of checks failed so far.
int FailureCount();

/// "file:line".
std::string Where(const std::string& file, int line);

/// A code as 0x hex digits, at least four.
std::string Hex(unsigned code);

/// The parts of text between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

} // namespace qorvane
