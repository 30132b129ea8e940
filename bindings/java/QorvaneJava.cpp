// The JNI library of the Java binding: the natives of org.qorvane.Native,
// over the core's request. Java strings are UTF-16, and the request takes
// UTF-16 as it stands: each text is read with GetStringRegion and each
// result made with NewString (JNI's own UTF-8 functions speak modified
// UTF-8, which writes NUL as two bytes and a character outside the BMP as
// two surrogates of three bytes each).
#include "org_qorvane_Native.h"

#include <qorvane/Readings.h>
#include <qorvane/Request.h>
#include <qorvane/qorvane_c.h> // qorvane_version

#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsLead(jchar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(jchar c) { return c >= 0xDC00 && c <= 0xDFFF; }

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

// The units of text, or nullopt with a NullPointerException pending.
std::optional<std::u16string> ReadText(JNIEnv* env, jstring text,
                                       const char* name, jsize item) {
  if (text == nullptr) {
    Throw(env, "java/lang/NullPointerException", Where(name, item) + " is null");
    return std::nullopt;
  }
  std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)),
                       u'\0');
  static_assert(sizeof(jchar) == sizeof(char16_t));
  env->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                       reinterpret_cast<jchar*>(units.data()));
  return units;
}

// An IllegalArgumentException for the lone surrogate at units[index] of a
// text, which has no code: Java's own index, as text.charAt reads it.
void ThrowLone(JNIEnv* env, const std::u16string& units, std::size_t index,
               const char* name, jsize item) {
  char unit[8];
  std::snprintf(unit, sizeof unit, "%04X", unsigned{units[index]});
  Throw(env, "java/lang/IllegalArgumentException",
        Where(name, item) + ": lone surrogate U+" + unit + " at index " +
            std::to_string(index) + " has no UTF-8 form");
}

// The first lone surrogate of units, or npos.
std::size_t FindLone(const std::u16string& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsLead(units[i]) && i + 1 < units.size() && IsTrail(units[i + 1]))
      ++i;
    else if (IsLead(units[i]) || IsTrail(units[i]))
      return i;
  }
  return std::u16string::npos;
}

jstring MakeString(JNIEnv* env, std::u16string_view units) {
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

jstring MakeString(JNIEnv* env, const std::string& ascii) {
  return env->NewStringUTF(ascii.c_str()); // messages, of valid UTF-8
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

const qorvane::UserDictionary* DictionaryOf(jlong dictionary) {
  return reinterpret_cast<const qorvane::UserDictionary*>(dictionary);
}

const qorvane::MatchQuery* QueryOf(jlong query) {
  return reinterpret_cast<const qorvane::MatchQuery*>(query);
}

// The request of a call, or nullopt with an IllegalArgumentException
// pending for a mode the enum does not have.
std::optional<qorvane::CodeRequest> MakeRequest(JNIEnv* env, jboolean initials,
                                                jint options, jint maxLen,
                                                jint readings, jlong dictionary) {
  static constexpr qorvane::ReadingMode kModes[] = {
      qorvane::ReadingMode::kLegacy, qorvane::ReadingMode::kPhrases,
      qorvane::ReadingMode::kNames, qorvane::ReadingMode::kAll};
  if (readings < 0 || readings > 3) {
    Throw(env, "java/lang/IllegalArgumentException",
          qorvane::UnknownReadingModeMessage());
    return std::nullopt;
  }
  qorvane::CodeRequest request{initials == JNI_TRUE
                                   ? qorvane::CodeKind::kInitials
                                   : qorvane::CodeKind::kPinyinCode,
                               options, maxLen, kModes[readings],
                               DictionaryOf(dictionary)};
  const std::string problem = qorvane::RequestProblem(request);
  if (!problem.empty()) {
    Throw(env, "java/lang/IllegalArgumentException", problem);
    return std::nullopt;
  }
  return request;
}

// The code of one text as a Java string, or null with an exception pending.
jstring CodeText(JNIEnv* env, jstring text, jsize item,
                 const qorvane::CodeRequest& request) {
  const std::optional<std::u16string> units =
      ReadText(env, text, "the text", item);
  if (!units)
    return nullptr;
  std::u16string code;
  std::size_t lone = 0;
  if (qorvane::AppendCodeOfUtf16(request, *units, code, &lone) !=
      qorvane::CodeStatus::kOk) {
    ThrowLone(env, *units, lone, "the text", item);
    return nullptr;
  }
  return MakeString(env, code);
}

// The length of texts, or -1 with a NullPointerException pending.
jsize LengthOf(JNIEnv* env, jobjectArray texts) {
  if (texts == nullptr) {
    Throw(env, "java/lang/NullPointerException", "texts is null");
    return -1;
  }
  return env->GetArrayLength(texts);
}

// The units of a text to match: a lone surrogate is refused, as for a code.
std::optional<std::u16string> ReadMatchedText(JNIEnv* env, jstring text,
                                              jsize item) {
  std::optional<std::u16string> units = ReadText(env, text, "the text", item);
  if (!units)
    return std::nullopt;
  const std::size_t lone = FindLone(*units);
  if (lone != std::u16string::npos) {
    ThrowLone(env, *units, lone, "the text", item);
    return std::nullopt;
  }
  return units;
}

} // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_qorvane_Native_code(
    JNIEnv* env, jclass, jstring text, jboolean initials, jint options,
    jint maxLen, jint readings, jlong dictionary) {
  return Guarded(env, jstring{}, [&]() -> jstring {
    const std::optional<qorvane::CodeRequest> request =
        MakeRequest(env, initials, options, maxLen, readings, dictionary);
    return request ? CodeText(env, text, -1, *request) : nullptr;
  });
}

JNIEXPORT jobjectArray JNICALL Java_org_qorvane_Native_codeAll(
    JNIEnv* env, jclass, jobjectArray texts, jboolean initials, jint options,
    jint maxLen, jint readings, jlong dictionary) {
  return Guarded(env, jobjectArray{}, [&]() -> jobjectArray {
    const std::optional<qorvane::CodeRequest> request =
        MakeRequest(env, initials, options, maxLen, readings, dictionary);
    if (!request)
      return nullptr;
    const jsize count = LengthOf(env, texts);
    if (count < 0)
      return nullptr;
    const jclass string = env->FindClass("java/lang/String");
    if (string == nullptr)
      return nullptr;
    const jobjectArray codes = env->NewObjectArray(count, string, nullptr);
    if (codes == nullptr)
      return nullptr;
    for (jsize i = 0; i < count; ++i) {
      const auto text =
          static_cast<jstring>(env->GetObjectArrayElement(texts, i));
      const jstring code = CodeText(env, text, i, *request);
      env->DeleteLocalRef(text);
      if (code == nullptr)
        return nullptr;
      env->SetObjectArrayElement(codes, i, code);
      env->DeleteLocalRef(code);
    }
    return codes;
  });
}

// A dictionary, or 0 with a DictionaryException pending.
JNIEXPORT jlong JNICALL Java_org_qorvane_Native_newDictionary(JNIEnv* env,
                                                              jclass,
                                                              jstring text) {
  return Guarded(env, jlong{0}, [&]() -> jlong {
    const std::optional<std::u16string> units =
        ReadText(env, text, "the dictionary's text", -1);
    if (!units)
      return 0;
    qorvane::DictionaryError error;
    std::optional<qorvane::UserDictionary> parsed =
        qorvane::ParseUserDictionaryOfUtf16(*units, error);
    if (parsed)
      return reinterpret_cast<jlong>(
          new qorvane::UserDictionary(std::move(*parsed)));
    const jclass type = env->FindClass("org/qorvane/DictionaryException");
    if (type == nullptr)
      return 0;
    const jmethodID make =
        env->GetMethodID(type, "<init>", "(Ljava/lang/String;J)V");
    if (make == nullptr)
      return 0;
    const jstring message = MakeString(env, error.message);
    if (message == nullptr)
      return 0;
    const auto exception = static_cast<jthrowable>(
        env->NewObject(type, make, message, static_cast<jlong>(error.line)));
    if (exception != nullptr)
      env->Throw(exception);
    return 0;
  });
}

JNIEXPORT void JNICALL
Java_org_qorvane_Native_freeDictionary(JNIEnv*, jclass, jlong dictionary) {
  delete DictionaryOf(dictionary);
}

// A query, or 0 with an IllegalArgumentException pending that names the
// refused character by its position from 1.
JNIEXPORT jlong JNICALL Java_org_qorvane_Native_newQuery(JNIEnv* env, jclass,
                                                         jstring text) {
  return Guarded(env, jlong{0}, [&]() -> jlong {
    const std::optional<std::u16string> units =
        ReadText(env, text, "the query", -1);
    if (!units)
      return 0;
    qorvane::QueryProblem problem;
    std::optional<qorvane::MatchQuery> query =
        qorvane::ParseQueryOfUtf16(*units, &problem);
    if (query)
      return reinterpret_cast<jlong>(new qorvane::MatchQuery(std::move(*query)));
    Throw(env, "java/lang/IllegalArgumentException", problem.message);
    return 0;
  });
}

JNIEXPORT void JNICALL Java_org_qorvane_Native_freeQuery(JNIEnv*, jclass,
                                                         jlong query) {
  delete QueryOf(query);
}

// The flags of the Java class, QORVANE_MATCH_AT_START's bit or none.
unsigned MatchFlagsOf(jint flags) {
  return flags & 1 ? qorvane::kMatchAtStart : qorvane::kMatchAnywhere;
}

JNIEXPORT jintArray JNICALL Java_org_qorvane_Native_match(JNIEnv* env, jclass,
                                                          jstring text,
                                                          jlong query,
                                                          jint flags) {
  return Guarded(env, jintArray{}, [&]() -> jintArray {
    const std::optional<std::u16string> units = ReadMatchedText(env, text, -1);
    if (!units)
      return nullptr;
    const std::optional<qorvane::MatchSpan> span =
        qorvane::MatchUtf16(*units, *QueryOf(query), MatchFlagsOf(flags));
    if (!span)
      return nullptr;
    const jintArray run = env->NewIntArray(2);
    if (run == nullptr)
      return nullptr;
    // A Java string has fewer than 2^31 units, so fewer code points.
    const jint ends[2] = {static_cast<jint>(span->begin),
                          static_cast<jint>(span->end)};
    env->SetIntArrayRegion(run, 0, 2, ends);
    return run;
  });
}

JNIEXPORT jboolean JNICALL Java_org_qorvane_Native_matches(JNIEnv* env, jclass,
                                                           jstring text,
                                                           jlong query,
                                                           jint flags) {
  return Guarded(env, jboolean{JNI_FALSE}, [&]() -> jboolean {
    const std::optional<std::u16string> units = ReadMatchedText(env, text, -1);
    if (!units)
      return JNI_FALSE;
    return qorvane::MatchesUtf16(*units, *QueryOf(query), MatchFlagsOf(flags))
               ? JNI_TRUE
               : JNI_FALSE;
  });
}

JNIEXPORT jbooleanArray JNICALL Java_org_qorvane_Native_matchesAll(
    JNIEnv* env, jclass, jobjectArray texts, jlong query, jint flags) {
  return Guarded(env, jbooleanArray{}, [&]() -> jbooleanArray {
    const jsize count = LengthOf(env, texts);
    if (count < 0)
      return nullptr;
    std::vector<jboolean> found(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
      const auto text =
          static_cast<jstring>(env->GetObjectArrayElement(texts, i));
      const std::optional<std::u16string> units = ReadMatchedText(env, text, i);
      env->DeleteLocalRef(text);
      if (!units)
        return nullptr;
      found[static_cast<std::size_t>(i)] =
          qorvane::MatchesUtf16(*units, *QueryOf(query), MatchFlagsOf(flags))
              ? JNI_TRUE
              : JNI_FALSE;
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
