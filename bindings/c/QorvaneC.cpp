#include <qorvane/qorvane_c.h>

#include "bindings/c/CallView.h"

#include <qorvane/CodePage936.h>

using namespace qorvane::c_api;
using qorvane::CodeIntoBuffer;
using qorvane::CodeKind;
using qorvane::CodeRequest;
using qorvane::TextEncoding;

extern "C" {

ptrdiff_t qorvane_initials_gbk(const char* text, size_t length, char* out,
                               size_t out_size) {
  return CodeIntoBuffer(CodeRequest{}, TextEncoding::kGbk, View(text, length),
                        out, out_size);
}

ptrdiff_t qorvane_initials_utf8(const char* text, size_t length, char* out,
                                size_t out_size) {
  return CodeIntoBuffer(CodeRequest{}, TextEncoding::kUtf8, View(text, length),
                        out, out_size);
}

ptrdiff_t qorvane_code_gbk(const char* text, size_t length, int32_t options,
                           int32_t max_len, char* out, size_t out_size) {
  return CodeIntoBuffer(CodeRequest{CodeKind::kPinyinCode, options, max_len},
                        TextEncoding::kGbk, View(text, length), out, out_size);
}

ptrdiff_t qorvane_code_utf8(const char* text, size_t length, int32_t options,
                            int32_t max_len, char* out, size_t out_size) {
  return CodeIntoBuffer(CodeRequest{CodeKind::kPinyinCode, options, max_len},
                        TextEncoding::kUtf8, View(text, length), out, out_size);
}

ptrdiff_t qorvane_invalid_utf8_offset(const char* text, size_t length) {
  const size_t offset = qorvane::FindInvalidUtf8(View(text, length));
  return offset == std::string_view::npos ? -1 : static_cast<ptrdiff_t>(offset);
}

const char* qorvane_version(void) { return QORVANE_VERSION; }

} // extern "C"
