// The reading modes in the C interface. A file and a target of their own,
// so that a program that links the C interface statically without them
// (the database extensions) does not take the phrase library along.
#include <qorvane/qorvane_c.h>

#include "bindings/c/CallGuard.h"

#include <qorvane/Readings.h>

#include <atomic>
#include <optional>

// Opaque dictionary handle owned by the caller: the parsed dictionary together with a serial from
// NextSerial that enters every job key made with it.
struct qorvane_dictionary {
  qorvane::UserDictionary dictionary;
  /// Never the same for two dictionaries, however their memory is reused,
  /// so that a result kept for one is never handed over for another.
  std::uint64_t serial;
};

namespace {

using namespace qorvane::c_api;

// Maps the C mode constants to ReadingMode; any other value, such as 7, gives nullopt, which
// InMode refuses.
std::optional<qorvane::ReadingMode> ModeOf(int readings) {
  switch (readings) {
  case QORVANE_READINGS_LEGACY:
    return qorvane::ReadingMode::kLegacy;
  case QORVANE_READINGS_PHRASES:
    return qorvane::ReadingMode::kPhrases;
  case QORVANE_READINGS_NAMES:
    return qorvane::ReadingMode::kNames;
  case QORVANE_READINGS_ALL:
    return qorvane::ReadingMode::kAll;
  default:
    return std::nullopt;
  }
}

// A null handle gives a null dictionary pointer, which the Append functions receive when there is
// no user dictionary.
const qorvane::UserDictionary* Of(const qorvane_dictionary* dictionary) {
  return dictionary ? &dictionary->dictionary : nullptr;
}

// No dictionary counts as serial 0, which NextSerial never returns because it pre-increments from
// 0. So a key made without a dictionary never equals one made with one.
std::uint64_t SerialOf(const qorvane_dictionary* dictionary) {
  return dictionary ? dictionary->serial : 0;
}

// Atomic, so that dictionaries made on several threads at once still get distinct serials; the
// first one is 1.
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Runs a job in a reading mode. An unknown mode is an error of its own, and
// so is a dictionary with the legacy code, which reads no phrases: the
// caller meant the dictionary to count, and it would not.
template <typename Job>
ptrdiff_t InMode(int readings, const qorvane_dictionary* dictionary, char* out,
                 size_t out_size, Job job) {
  const std::optional<qorvane::ReadingMode> mode = ModeOf(readings);
  // Both refusals come before the job runs, so nothing is computed for them.
  if (!mode || (dictionary && *mode == qorvane::ReadingMode::kLegacy)) {
    // The output is left an empty string when there is room; a size of zero may come with a NULL
    // buffer, which is then not touched.
    if (out_size > 0)
      out[0] = '\0';
    return QORVANE_INVALID_ARGUMENT;
  }
  return job(*mode);
}

} // namespace

extern "C" {

// Inverse of ModeOf, through the library's names: a name it does not know, for example "name",
// gives -1.
int qorvane_readings_from_name(const char* name, size_t length) {
  const std::optional<qorvane::ReadingMode> mode =
      qorvane::ReadingModeFromName(View(name, length));
  if (!mode)
    return -1;
  switch (*mode) {
  case qorvane::ReadingMode::kLegacy:
    return QORVANE_READINGS_LEGACY;
  case qorvane::ReadingMode::kPhrases:
    return QORVANE_READINGS_PHRASES;
  case qorvane::ReadingMode::kNames:
    return QORVANE_READINGS_NAMES;
  case qorvane::ReadingMode::kAll:
    return QORVANE_READINGS_ALL;
  }
  // Reached only if the mode holds a value that none of the cases name.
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
    // The serial is taken only once parsing has succeeded.
    return new qorvane_dictionary{std::move(*parsed), NextSerial()};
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
  return InMode(
      readings, dictionary, out, out_size, [&](qorvane::ReadingMode mode) {
        // The key adds the mode and the dictionary's serial to the job, so calls that differ only
        // in these never share a key, even when a new dictionary reuses a freed one's memory.
        return InGbk(
            JobKey{kInitialsGbk, 0, 0, readings, SerialOf(dictionary)}, text,
            length, out, out_size, [&](std::string_view gbk, std::string& code) {
              qorvane::AppendInitials(gbk, mode, code, Of(dictionary));
            });
      });
}

ptrdiff_t qorvane_initials_readings_utf8(const char* text, size_t length,
                                         int readings,
                                         const qorvane_dictionary* dictionary,
                                         char* out, size_t out_size) {
  return InMode(
      readings, dictionary, out, out_size, [&](qorvane::ReadingMode mode) {
        const JobKey key{kInitialsUtf8, 0, 0, readings, SerialOf(dictionary)};
        // Legacy mode never has a dictionary here, since InMode refused one, and runs as
        // qorvane_initials_utf8 does, but under a key that names the mode.
        if (mode == qorvane::ReadingMode::kLegacy)
          return InitialsInUtf8(key, text, length, out, out_size);
        // Other modes go through InUtf8 with a lambda that appends initials in the chosen mode,
        // using the dictionary if there is one.
        return InUtf8(key, text, length, out, out_size,
                      [&](std::string_view gbk, std::string& code) {
                        qorvane::AppendInitials(gbk, mode, code,
                                                Of(dictionary));
                      });
      });
}

ptrdiff_t qorvane_code_readings_gbk(const char* text, size_t length,
                                    int32_t options, int32_t max_len,
                                    int readings,
                                    const qorvane_dictionary* dictionary,
                                    char* out, size_t out_size) {
  return InMode(
      readings, dictionary, out, out_size, [&](qorvane::ReadingMode mode) {
        // As with the initials, options and limit join mode and serial in the key, so changing any
        // of the four gives a different key.
        return InGbk(JobKey{kCodeGbk, options, max_len, readings,
                            SerialOf(dictionary)},
                     text, length, out, out_size,
                     [&](std::string_view gbk, std::string& code) {
                       qorvane::AppendPinyinCode(gbk, options, max_len, mode,
                                                 code, Of(dictionary));
                     });
      });
}

ptrdiff_t qorvane_code_readings_utf8(const char* text, size_t length,
                                     int32_t options, int32_t max_len,
                                     int readings,
                                     const qorvane_dictionary* dictionary,
                                     char* out, size_t out_size) {
  return InMode(
      readings, dictionary, out, out_size, [&](qorvane::ReadingMode mode) {
        return InUtf8(JobKey{kCodeUtf8, options, max_len, readings,
                             SerialOf(dictionary)},
                      text, length, out, out_size,
                      [&](std::string_view gbk, std::string& code) {
                        qorvane::AppendPinyinCode(gbk, options, max_len, mode,
                                                  code, Of(dictionary));
                      });
      });
}

} // extern "C"
