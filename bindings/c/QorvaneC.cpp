#include <qorvane/qorvane_c.h>

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

using qorvane::AppendGbkFromUtf8;

// Hands a result over whole, or only its length when the buffer is short.
ptrdiff_t Deliver(const std::string& result, char* out, size_t out_size) {
  if (out_size > result.size()) {
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
  } else if (out_size > 0) {
    out[0] = '\0';
  }
  return static_cast<ptrdiff_t>(result.size());
}

std::string_view View(const char* text, size_t length) {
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
    if (!AppendGbkFromUtf8(View(text, length), gbk))
      return QORVANE_INVALID_UTF8;
    return Deliver(qorvane::Utf8FromGbk(code(gbk)), out, out_size);
  });
}

} // namespace

extern "C" {

ptrdiff_t qorvane_initials_gbk(const char* text, size_t length, char* out,
                               size_t out_size) {
  return Guarded(out, out_size, [&] {
    return Deliver(qorvane::ConvertToInitials(View(text, length)), out,
                   out_size);
  });
}

ptrdiff_t qorvane_initials_utf8(const char* text, size_t length, char* out,
                                size_t out_size) {
  return InUtf8(text, length, out, out_size, [](std::string_view gbk) {
    return qorvane::ConvertToInitials(gbk);
  });
}

ptrdiff_t qorvane_code_gbk(const char* text, size_t length, int32_t options,
                           int32_t max_len, char* out, size_t out_size) {
  return Guarded(out, out_size, [&] {
    return Deliver(qorvane::GetPinyinCode(View(text, length), options, max_len),
                   out, out_size);
  });
}

ptrdiff_t qorvane_code_utf8(const char* text, size_t length, int32_t options,
                            int32_t max_len, char* out, size_t out_size) {
  return InUtf8(text, length, out, out_size, [&](std::string_view gbk) {
    return qorvane::GetPinyinCode(gbk, options, max_len);
  });
}

ptrdiff_t qorvane_invalid_utf8_offset(const char* text, size_t length) {
  const size_t offset = qorvane::FindInvalidUtf8(View(text, length));
  return offset == std::string_view::npos ? -1 : static_cast<ptrdiff_t>(offset);
}

const char* qorvane_version(void) { return QORVANE_VERSION; }

} // extern "C"
