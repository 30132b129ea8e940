/*
 * Builds the messages of the C database extensions from the core's UTF-8 and query checks: each
 * extern "C" entry composes a std::string and hands it to Write. Write prefixes "function(): ",
 * copies what fits with a NUL, and never lets an exception out.
 */
#include "databases/common/DatabaseMessages.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Request.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Writes function(): message into out, cut to out_size with its NUL. No
// exception leaves: on one, out holds what fits of the function's name.
void Write(const char* function, const std::string& message, char* out,
           std::size_t out_size) noexcept {
  // With no room even the NUL cannot be written, so out is left untouched.
  if (out_size == 0)
    return;
  try {
    const std::string whole =
        function ? std::string(function) + "(): " + message : message;
    // One byte is kept for the NUL: with out_size 8, a 20-byte message copies 7 bytes.
    const std::size_t n = std::min(whole.size(), out_size - 1);
    std::memcpy(out, whole.data(), n);
    out[n] = '\0';
  } catch (...) {
    std::strncpy(out, function ? function : "", out_size - 1);
    out[out_size - 1] = '\0';
  }
}

// A zero length gives an empty view, so a null text with length 0 never reaches the string_view
// constructor.
std::string_view View(const char* text, std::size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

} // namespace

extern "C" {

void qorvane_db_unknown_readings(const char* function, char* out,
                                 size_t out_size) {
  Write(function, qorvane::UnknownReadingModeMessage(), out, out_size);
}

void qorvane_db_invalid_utf8(const char* function, const char* text,
                             size_t length, const char* hint, char* out,
                             size_t out_size) {
  const std::size_t offset = qorvane::FindInvalidUtf8(View(text, length));
  std::string message = "the text is " + qorvane::InvalidUtf8Message(offset);
  if (hint)
    message += std::string("; ") + hint;
  Write(function, message, out, out_size);
}

int qorvane_db_query_problem(const char* function, const char* query,
                             size_t length, char* out, size_t out_size) {
  qorvane::QueryProblem problem;
  try {
    // Returns 0 at once when the query parses; a throw instead becomes the "out of memory"
    // message.
    if (qorvane::ParseQueryOfUtf8(View(query, length), &problem))
      return 0;
  } catch (...) {
    problem.message = "out of memory";
  }
  Write(function, problem.message, out, out_size);
  return 1;
}

void qorvane_db_library_failed(const char* function, long long error,
                               char* out, size_t out_size) {
  Write(function, "the library failed (error " + std::to_string(error) + ")",
        out, out_size);
}

} // extern "C"
