/*
 * Exposes the plain initials and pinyin-code jobs, which read no phrases, as C entry points. Each
 * builds a JobKey from its job constant, options and limit, then hands the text, the caller's
 * buffer and a lambda that appends the code for GBK text to the shared runners InGbk, InUtf8 or
 * InitialsInUtf8. The last two fields of every key here stay zero, leaving mode and dictionary to
 * the reading-mode entry points.
 */
#include <qorvane/qorvane_c.h>

#include "bindings/c/CallGuard.h"

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/PinyinCode.h>

using namespace qorvane::c_api;

extern "C" {

ptrdiff_t qorvane_initials_gbk(const char* text, size_t length, char* out,
                               size_t out_size) {
  return InGbk(JobKey{kInitialsGbk, 0, 0, 0, 0}, text, length, out, out_size,
               [](std::string_view gbk, std::string& code) {
                 qorvane::AppendInitials(gbk, code);
               });
}

// UTF-8 initials take their own runner, which qorvane_initials_readings_utf8 reuses for the legacy
// mode.
ptrdiff_t qorvane_initials_utf8(const char* text, size_t length, char* out,
                                size_t out_size) {
  return InitialsInUtf8(JobKey{kInitialsUtf8, 0, 0, 0, 0}, text, length, out,
                        out_size);
}

ptrdiff_t qorvane_code_gbk(const char* text, size_t length, int32_t options,
                           int32_t max_len, char* out, size_t out_size) {
  return InGbk(JobKey{kCodeGbk, options, max_len, 0, 0}, text, length, out,
               out_size, [&](std::string_view gbk, std::string& code) {
                 qorvane::AppendPinyinCode(gbk, options, max_len, code);
               });
}

ptrdiff_t qorvane_code_utf8(const char* text, size_t length, int32_t options,
                            int32_t max_len, char* out, size_t out_size) {
  return InUtf8(JobKey{kCodeUtf8, options, max_len, 0, 0}, text, length, out,
                out_size, [&](std::string_view gbk, std::string& code) {
                  qorvane::AppendPinyinCode(gbk, options, max_len, code);
                });
}

ptrdiff_t qorvane_invalid_utf8_offset(const char* text, size_t length) {
  const size_t offset = qorvane::FindInvalidUtf8(View(text, length));
  // The npos of "no bad byte" becomes -1, so valid and empty text both give -1.
  return offset == std::string_view::npos ? -1 : static_cast<ptrdiff_t>(offset);
}

const char* qorvane_version(void) { return QORVANE_VERSION; }

} // extern "C"
