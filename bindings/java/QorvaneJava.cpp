// The JNI library of the Java binding: the natives of org.qorvane.Native,
// over the C interface. Java strings are UTF-16 and the C interface takes
// UTF-8, so each text is read with GetStringRegion and converted here, and
// each result converted back and made with NewString: JNI's own UTF-8
// functions speak modified UTF-8, which writes NUL as two bytes and a
// character outside the BMP as two surrogates of three bytes each, and the
// library would read neither as the character it is.
#include "org_qorvane_Native.h"

#include <qorvane/Match.h>    // kMaxQueryLetters, for the query's error
#include <qorvane/Readings.h> // the dictionary's error message
#include <qorvane/qorvane_c.h>

#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The buffers of a call, kept by each thread from call to call, so that a
// list of texts is converted and coded in memory that is already there;
// more than kKeptScratch of a buffer is given back after the call.
struct Scratch {
  std::vector<jchar> utf16;
  std::string utf8, code;
};
constexpr std::size_t kKeptScratch = std::size_t(32) << 20;

struct ScratchOfCall {
  Scratch& s;
  ScratchOfCall() : s(Get()) {}
  ~ScratchOfCall() {
    if (s.utf16.capacity() > kKeptScratch)
      std::vector<jchar>().swap(s.utf16);
    for (std::string* buffer : {&s.utf8, &s.code})
      if (buffer->capacity() > kKeptScratch)
        std::string().swap(*buffer);
  }
  static Scratch& Get() {
    thread_local Scratch scratch;
    return scratch;
  }
};

bool IsLead(jchar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(jchar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends the UTF-8 form of n UTF-16 units to out. A lone surrogate is
// written as its three bytes, which are no valid UTF-8, so that the library
// refuses a query or a dictionary that holds one where it names places (the
// query's byte, the dictionary's line). Returns the index of the first lone
// surrogate, or -1.
jsize AppendUtf8(const jchar* units, jsize n, std::string& out) {
  jsize lone = -1;
  for (jsize i = 0; i < n; ++i) {
    char32_t c = units[i];
    if (IsLead(units[i]) && i + 1 < n && IsTrail(units[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if ((IsLead(units[i]) || IsTrail(units[i])) && lone < 0) {
      lone = i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return lone;
}

// Appends the UTF-16 form of utf8, which the library writes valid.
void AppendUtf16(std::string_view utf8, std::vector<jchar>& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c >= 0x10000) {
      out.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<jchar>(c));
    }
  }
}

// The character at units[i], a surrogate pair as one, for the messages.
unsigned CodePointAt(const std::vector<jchar>& units, std::size_t i) {
  if (IsLead(units[i]) && i + 1 < units.size() && IsTrail(units[i + 1]))
    return 0x10000 + ((units[i] - 0xD800u) << 10) + (units[i + 1] - 0xDC00u);
  return units[i];
}

void Throw(JNIEnv* env, const char* exception, const std::string& message) {
  const jclass type = env->FindClass(exception);
  if (type != nullptr) // else FindClass has thrown
    env->ThrowNew(type, message.c_str());
}

// How a text is named in an error: by name, the one text of a call, or as
// an item of the array texts.
std::string Where(const char* name, jsize item) {
  return item < 0 ? name : "texts[" + std::to_string(item) + "]";
}

// Reads text into s.utf8 (and its units into s.utf16). A null text is a
// NullPointerException, and with refuseLone a lone surrogate is an
// IllegalArgumentException naming it; then the exception is pending and
// false returned.
bool ReadText(JNIEnv* env, jstring text, const char* name, jsize item,
              Scratch& s, bool refuseLone = true) {
  if (text == nullptr) {
    Throw(env, "java/lang/NullPointerException",
          Where(name, item) + " is null");
    return false;
  }
  const jsize length = env->GetStringLength(text);
  s.utf16.resize(static_cast<std::size_t>(length));
  env->GetStringRegion(text, 0, length, s.utf16.data());
  s.utf8.clear();
  const jsize lone = AppendUtf8(s.utf16.data(), length, s.utf8);
  if (lone >= 0 && refuseLone) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "%04X", unsigned{s.utf16[lone]});
    Throw(env, "java/lang/IllegalArgumentException",
          Where(name, item) + ": lone surrogate U+" + unit + " at index " +
              std::to_string(lone) + " has no UTF-8 form");
    return false;
  }
  return true;
}

jstring MakeString(JNIEnv* env, std::string_view utf8, Scratch& s) {
  s.utf16.clear();
  AppendUtf16(utf8, s.utf16);
  return env->NewString(s.utf16.data(), static_cast<jsize>(s.utf16.size()));
}

// An error that the C interface returned. The Java class hands over valid
// UTF-8, a known reading mode and no dictionary with the legacy code, so
// only running out of memory is expected.
void ThrowError(JNIEnv* env, std::ptrdiff_t error) {
  if (error == QORVANE_OUT_OF_MEMORY) {
    Throw(env, "java/lang/OutOfMemoryError",
          "the pinyin library ran out of memory");
    return;
  }
  Throw(env, "java/lang/IllegalStateException",
        "the pinyin library refused the call (error " + std::to_string(error) +
            ")");
}

// Runs the body of a native, keeping C++ exceptions on this side of JNI.
template <typename Result, typename Body>
Result Guarded(JNIEnv* env, Result failed, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    Throw(env, "java/lang/OutOfMemoryError", "out of memory for the texts");
  } catch (...) {
    Throw(env, "java/lang/IllegalStateException",
          "unexpected error in libqorvane_jni");
  }
  return failed;
}

// What to make of each text: the initials code, or the pinyin code under
// options and a byte limit, in a reading mode with a dictionary or none.
struct Job {
  bool initials;
  jint options, maxLen, readings;
  const qorvane_dictionary* dictionary;
};

// The code of s.utf8 into s.code: a first call into room that a code
// seldom outgrows, and where it does, a second one with room enough, which
// hands over the result that the first kept. Returns the C interface's
// length or error.
std::ptrdiff_t Code(const Job& job, Scratch& s) {
  std::size_t room = 2 * s.utf8.size() + 16;
  for (;;) {
    s.code.resize(room);
    const std::ptrdiff_t length =
        job.initials
            ? qorvane_initials_readings_utf8(s.utf8.data(), s.utf8.size(),
                                             job.readings, job.dictionary,
                                             s.code.data(), room)
            : qorvane_code_readings_utf8(s.utf8.data(), s.utf8.size(),
                                         job.options, job.maxLen, job.readings,
                                         job.dictionary, s.code.data(), room);
    if (length >= 0 && static_cast<std::size_t>(length) >= room) {
      room = static_cast<std::size_t>(length) + 1;
      continue;
    }
    s.code.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    return length;
  }
}

// The code of one text as a Java string, or null with an exception pending.
jstring CodeText(JNIEnv* env, jstring text, jsize item, const Job& job,
                 Scratch& s) {
  if (!ReadText(env, text, "the text", item, s))
    return nullptr;
  const std::ptrdiff_t length = Code(job, s);
  if (length < 0) {
    ThrowError(env, length);
    return nullptr;
  }
  return MakeString(env, s.code, s);
}

Job MakeJob(jboolean initials, jint options, jint maxLen, jint readings,
            jlong dictionary) {
  return {initials == JNI_TRUE, options, maxLen, readings,
          reinterpret_cast<const qorvane_dictionary*>(dictionary)};
}

// The length of texts, or -1 with a NullPointerException pending.
jsize LengthOf(JNIEnv* env, jobjectArray texts) {
  if (texts == nullptr) {
    Throw(env, "java/lang/NullPointerException", "texts is null");
    return -1;
  }
  return env->GetArrayLength(texts);
}

const qorvane_query* QueryOf(jlong query) {
  return reinterpret_cast<const qorvane_query*>(query);
}

} // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_qorvane_Native_code(
    JNIEnv* env, jclass, jstring text, jboolean initials, jint options,
    jint maxLen, jint readings, jlong dictionary) {
  return Guarded(env, jstring{}, [&] {
    ScratchOfCall call;
    return CodeText(env, text, -1,
                    MakeJob(initials, options, maxLen, readings, dictionary),
                    call.s);
  });
}

JNIEXPORT jobjectArray JNICALL Java_org_qorvane_Native_codeAll(
    JNIEnv* env, jclass, jobjectArray texts, jboolean initials, jint options,
    jint maxLen, jint readings, jlong dictionary) {
  return Guarded(env, jobjectArray{}, [&]() -> jobjectArray {
    const jsize count = LengthOf(env, texts);
    if (count < 0)
      return nullptr;
    const jclass string = env->FindClass("java/lang/String");
    if (string == nullptr)
      return nullptr;
    const jobjectArray codes = env->NewObjectArray(count, string, nullptr);
    if (codes == nullptr)
      return nullptr;
    const Job job = MakeJob(initials, options, maxLen, readings, dictionary);
    ScratchOfCall call;
    for (jsize i = 0; i < count; ++i) {
      const auto text =
          static_cast<jstring>(env->GetObjectArrayElement(texts, i));
      const jstring code = CodeText(env, text, i, job, call.s);
      env->DeleteLocalRef(text);
      if (code == nullptr)
        return nullptr;
      env->SetObjectArrayElement(codes, i, code);
      env->DeleteLocalRef(code);
    }
    return codes;
  });
}

// A dictionary, or 0 with a DictionaryException pending. The C interface
// gives the bad line; the message comes from parsing once more, as the npm
// package does.
JNIEXPORT jlong JNICALL Java_org_qorvane_Native_newDictionary(JNIEnv* env,
                                                              jclass,
                                                              jstring text) {
  return Guarded(env, jlong{0}, [&]() -> jlong {
    ScratchOfCall call;
    Scratch& s = call.s;
    if (!ReadText(env, text, "the dictionary's text", -1, s, false))
      return 0;
    std::size_t line = 0;
    qorvane_dictionary* dictionary =
        qorvane_dictionary_new(s.utf8.data(), s.utf8.size(), 0, &line);
    if (dictionary != nullptr)
      return reinterpret_cast<jlong>(dictionary);
    if (line == 0) {
      Throw(env, "java/lang/OutOfMemoryError",
            "out of memory for the dictionary");
      return 0;
    }
    qorvane::DictionaryError error;
    qorvane::ParseUserDictionary(s.utf8, qorvane::DictionaryEncoding::kUtf8,
                                 error);
    if (error.message.empty())
      error.message = "line " + std::to_string(line) + " is bad";
    const jclass type = env->FindClass("org/qorvane/DictionaryException");
    if (type == nullptr)
      return 0;
    const jmethodID make =
        env->GetMethodID(type, "<init>", "(Ljava/lang/String;J)V");
    if (make == nullptr)
      return 0;
    const jstring message = MakeString(env, error.message, s);
    if (message == nullptr)
      return 0;
    const auto exception = static_cast<jthrowable>(
        env->NewObject(type, make, message, static_cast<jlong>(line)));
    if (exception != nullptr)
      env->Throw(exception);
    return 0;
  });
}

JNIEXPORT void JNICALL
Java_org_qorvane_Native_freeDictionary(JNIEnv*, jclass, jlong dictionary) {
  qorvane_dictionary_free(reinterpret_cast<qorvane_dictionary*>(dictionary));
}

// A query, or 0 with an IllegalArgumentException pending. A lone surrogate
// reaches the library as three bytes that it refuses, so that it is named
// as any other character is.
JNIEXPORT jlong JNICALL Java_org_qorvane_Native_newQuery(JNIEnv* env, jclass,
                                                         jstring text) {
  return Guarded(env, jlong{0}, [&]() -> jlong {
    ScratchOfCall call;
    Scratch& s = call.s;
    if (!ReadText(env, text, "the query", -1, s, false))
      return 0;
    std::size_t offset = 0;
    qorvane_query* query =
        qorvane_query_new(s.utf8.data(), s.utf8.size(), &offset);
    if (query != nullptr)
      return reinterpret_cast<jlong>(query);
    if (offset == SIZE_MAX) {
      Throw(env, "java/lang/OutOfMemoryError", "out of memory for the query");
    } else if (offset >= s.utf8.size()) {
      Throw(env, "java/lang/IllegalArgumentException",
            "the query has more than " +
                std::to_string(qorvane::kMaxQueryLetters) +
                " letters and digits");
    } else {
      // The refused byte's index in UTF-16 units: each character before it
      // (ASCII or a hanzi) is one unit, or two past the BMP, which UTF-8
      // writes in four bytes.
      std::size_t index = 0;
      for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(s.utf8[i]);
        if ((byte & 0xC0) != 0x80)
          index += byte >= 0xF0 ? 2 : 1;
      }
      char unit[12];
      std::snprintf(unit, sizeof unit, "%04X", CodePointAt(s.utf16, index));
      Throw(env, "java/lang/IllegalArgumentException",
            "index " + std::to_string(index) + " of the query, U+" + unit +
                ", is no hanzi, ASCII letter, digit, space or apostrophe");
    }
    return 0;
  });
}

JNIEXPORT void JNICALL Java_org_qorvane_Native_freeQuery(JNIEnv*, jclass,
                                                         jlong query) {
  qorvane_query_free(reinterpret_cast<qorvane_query*>(query));
}

JNIEXPORT jintArray JNICALL Java_org_qorvane_Native_match(JNIEnv* env, jclass,
                                                          jstring text,
                                                          jlong query,
                                                          jint flags) {
  return Guarded(env, jintArray{}, [&]() -> jintArray {
    ScratchOfCall call;
    Scratch& s = call.s;
    if (!ReadText(env, text, "the text", -1, s))
      return nullptr;
    std::size_t begin = 0, end = 0;
    const int found = qorvane_match_utf8(s.utf8.data(), s.utf8.size(),
                                         QueryOf(query), flags, &begin, &end);
    if (found < 0)
      ThrowError(env, found);
    if (found <= 0)
      return nullptr;
    const jintArray run = env->NewIntArray(2);
    if (run == nullptr)
      return nullptr;
    // A Java string has fewer than 2^31 units, so fewer code points.
    const jint span[2] = {static_cast<jint>(begin), static_cast<jint>(end)};
    env->SetIntArrayRegion(run, 0, 2, span);
    return run;
  });
}

JNIEXPORT jboolean JNICALL Java_org_qorvane_Native_matches(JNIEnv* env, jclass,
                                                           jstring text,
                                                           jlong query,
                                                           jint flags) {
  return Guarded(env, jboolean{JNI_FALSE}, [&]() -> jboolean {
    ScratchOfCall call;
    Scratch& s = call.s;
    if (!ReadText(env, text, "the text", -1, s))
      return JNI_FALSE;
    const int found = qorvane_match_utf8(
        s.utf8.data(), s.utf8.size(), QueryOf(query), flags, nullptr, nullptr);
    if (found < 0)
      ThrowError(env, found);
    return found > 0 ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jbooleanArray JNICALL Java_org_qorvane_Native_matchesAll(
    JNIEnv* env, jclass, jobjectArray texts, jlong query, jint flags) {
  return Guarded(env, jbooleanArray{}, [&]() -> jbooleanArray {
    const jsize count = LengthOf(env, texts);
    if (count < 0)
      return nullptr;
    ScratchOfCall call;
    std::vector<jboolean> found(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
      const auto text =
          static_cast<jstring>(env->GetObjectArrayElement(texts, i));
      const bool read = ReadText(env, text, "the text", i, call.s);
      env->DeleteLocalRef(text);
      if (!read)
        return nullptr;
      const int matched =
          qorvane_match_utf8(call.s.utf8.data(), call.s.utf8.size(),
                             QueryOf(query), flags, nullptr, nullptr);
      if (matched < 0) {
        ThrowError(env, matched);
        return nullptr;
      }
      found[static_cast<std::size_t>(i)] = matched > 0 ? JNI_TRUE : JNI_FALSE;
    }
    const jbooleanArray result = env->NewBooleanArray(count);
    if (result != nullptr)
      env->SetBooleanArrayRegion(result, 0, count, found.data());
    return result;
  });
}

JNIEXPORT jstring JNICALL Java_org_qorvane_Native_version(JNIEnv* env, jclass) {
  return env->NewStringUTF(qorvane_version()); // ASCII, as modified UTF-8 is
}

} // extern "C"
