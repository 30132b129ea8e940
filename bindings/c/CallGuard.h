#pragma once

// What every function of the C interface does around its job: the result
// handed over whole or not at all, no exception let through, UTF-8 taken
// through GBK.

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/qorvane_c.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace qorvane::c_api {

// Hands a result over whole, or only its length when the buffer is short.
inline ptrdiff_t Deliver(const std::string& result, char* out,
                         size_t out_size) {
  if (out_size > result.size()) {
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
  } else if (out_size > 0) {
    out[0] = '\0';
  }
  return static_cast<ptrdiff_t>(result.size());
}

inline std::string_view View(const char* text, size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

// Runs a job, keeping every exception on this side of the interface. On an
// error the buffer holds the empty string, so that a caller who prints it
// without looking at the result reads nothing stale.
template <typename Job> ptrdiff_t Guarded(char* out, size_t out_size, Job job) {
  ptrdiff_t length;
  try {
    length = job();
  } catch (const std::bad_alloc&) {
    length = QORVANE_OUT_OF_MEMORY;
  } catch (...) {
    length = QORVANE_INTERNAL_ERROR;
  }
  if (length < 0 && out_size > 0)
    out[0] = '\0';
  return length;
}

// A GBK job in UTF-8: the text converted, coded, and converted back.
template <typename Code>
ptrdiff_t InUtf8(const char* text, size_t length, char* out, size_t out_size,
                 Code code) {
  return Guarded(out, out_size, [&]() -> ptrdiff_t {
    std::string gbk;
    if (!qorvane::AppendGbkFromUtf8(View(text, length), gbk))
      return QORVANE_INVALID_UTF8;
    return Deliver(qorvane::Utf8FromGbk(code(gbk)), out, out_size);
  });
}

// The initials of UTF-8 text, in one pass.
inline ptrdiff_t InitialsInUtf8(const char* text, size_t length, char* out,
                                size_t out_size) {
  return Guarded(out, out_size, [&]() -> ptrdiff_t {
    std::string code;
    if (!qorvane::AppendInitialsOfUtf8(View(text, length), code))
      return QORVANE_INVALID_UTF8;
    return Deliver(code, out, out_size);
  });
}

} // namespace qorvane::c_api
