#pragma once

// What the files of the C interface share: a text from a pointer and a
// length, which C callers may pass as NULL and 0, and the request's results
// by the names the header gives them.

#include <qorvane/Request.h>
#include <qorvane/qorvane_c.h>

#include <string_view>

namespace qorvane::c_api {

static_assert(kBufferInvalidText == QORVANE_INVALID_UTF8 &&
              kBufferOutOfMemory == QORVANE_OUT_OF_MEMORY &&
              kBufferInternalError == QORVANE_INTERNAL_ERROR &&
              kBufferInvalidRequest == QORVANE_INVALID_ARGUMENT);

inline std::string_view View(const char* text, size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

} // namespace qorvane::c_api
