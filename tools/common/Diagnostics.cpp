/*
 * Prints and counts failures in one counter for the whole process, so a step can compare
 * FailureCount before and after itself to learn whether it failed; also formats locations and hex
 * codes and splits text.
 */
#include "tools/common/Diagnostics.h"

#include <cstdio>
#include <iostream>

namespace qorvane {

namespace {
int failures = 0;
} // namespace

void Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << '\n';
  ++failures;
}

std::string Where(const std::string& file, int line) {
  return file + ':' + std::to_string(line);
}

std::string Hex(unsigned code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", code);
  return text;
}

int FailureCount() { return failures; }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    // Empty parts are kept: "a,,b" gives a, an empty part and b, and an empty text gives one empty
    // part.
    if (at == std::string_view::npos)
      return parts;
    text.remove_prefix(at + 1);
  }
}

} // namespace qorvane
