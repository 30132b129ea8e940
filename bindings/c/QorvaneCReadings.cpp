// The reading modes in the C interface. A file and a target of their own,
// so that a program that links the C interface statically without them
// does not take the phrase library along.
#include <qorvane/qorvane_c.h>

#include "bindings/c/CallView.h"

#include <qorvane/Readings.h>

#include <optional>

struct qorvane_dictionary {
  qorvane::UserDictionary dictionary;
};

namespace {

using namespace qorvane::c_api;
using qorvane::CodeKind;
using qorvane::CodeRequest;
using qorvane::ReadingMode;
using qorvane::TextEncoding;

std::optional<ReadingMode> ModeOf(int readings) {
  switch (readings) {
  case QORVANE_READINGS_LEGACY:
    return ReadingMode::kLegacy;
  case QORVANE_READINGS_PHRASES:
    return ReadingMode::kPhrases;
  case QORVANE_READINGS_NAMES:
    return ReadingMode::kNames;
  case QORVANE_READINGS_ALL:
    return ReadingMode::kAll;
  default:
    return std::nullopt;
  }
}

// A call in a reading mode; an unknown mode is refused here, a dictionary
// with the legacy code by the request.
ptrdiff_t InMode(CodeRequest request, int readings,
                 const qorvane_dictionary* dictionary, TextEncoding encoding,
                 const char* text, size_t length, char* out, size_t out_size) {
  const std::optional<ReadingMode> mode = ModeOf(readings);
  if (!mode) {
    if (out_size > 0)
      out[0] = '\0';
    return QORVANE_INVALID_ARGUMENT;
  }
  request.mode = *mode;
  request.dictionary = dictionary ? &dictionary->dictionary : nullptr;
  return qorvane::CodeIntoBuffer(request, encoding, View(text, length), out,
                                 out_size);
}

} // namespace

extern "C" {

int qorvane_readings_from_name(const char* name, size_t length) {
  const std::optional<ReadingMode> mode =
      qorvane::ReadingModeFromName(View(name, length));
  if (!mode)
    return -1;
  switch (*mode) {
  case ReadingMode::kLegacy:
    return QORVANE_READINGS_LEGACY;
  case ReadingMode::kPhrases:
    return QORVANE_READINGS_PHRASES;
  case ReadingMode::kNames:
    return QORVANE_READINGS_NAMES;
  case ReadingMode::kAll:
    return QORVANE_READINGS_ALL;
  }
  return -1;
}

qorvane_dictionary* qorvane_dictionary_new(const char* text, size_t length,
                                           int gbk, size_t* error_line) {
  try {
    qorvane::DictionaryError error;
    std::optional<qorvane::UserDictionary> parsed =
        qorvane::ParseUserDictionary(View(text, length),
                                     gbk ? qorvane::DictionaryEncoding::kGbk
                                         : qorvane::DictionaryEncoding::kUtf8,
                                     error);
    if (!parsed) {
      if (error_line)
        *error_line = error.line;
      return nullptr;
    }
    return new qorvane_dictionary{std::move(*parsed)};
  } catch (...) {
    if (error_line)
      *error_line = 0;
    return nullptr;
  }
}

void qorvane_dictionary_free(qorvane_dictionary* dictionary) {
  delete dictionary;
}

ptrdiff_t qorvane_initials_readings_gbk(const char* text, size_t length,
                                        int readings,
                                        const qorvane_dictionary* dictionary,
                                        char* out, size_t out_size) {
  return InMode(CodeRequest{}, readings, dictionary, TextEncoding::kGbk, text,
                length, out, out_size);
}

ptrdiff_t qorvane_initials_readings_utf8(const char* text, size_t length,
                                         int readings,
                                         const qorvane_dictionary* dictionary,
                                         char* out, size_t out_size) {
  return InMode(CodeRequest{}, readings, dictionary, TextEncoding::kUtf8, text,
                length, out, out_size);
}

ptrdiff_t qorvane_code_readings_gbk(const char* text, size_t length,
                                    int32_t options, int32_t max_len,
                                    int readings,
                                    const qorvane_dictionary* dictionary,
                                    char* out, size_t out_size) {
  return InMode(CodeRequest{CodeKind::kPinyinCode, options, max_len}, readings,
                dictionary, TextEncoding::kGbk, text, length, out, out_size);
}

ptrdiff_t qorvane_code_readings_utf8(const char* text, size_t length,
                                     int32_t options, int32_t max_len,
                                     int readings,
                                     const qorvane_dictionary* dictionary,
                                     char* out, size_t out_size) {
  return InMode(CodeRequest{CodeKind::kPinyinCode, options, max_len}, readings,
                dictionary, TextEncoding::kUtf8, text, length, out, out_size);
}

} // extern "C"
