#pragma once

// What every function of the C interface does around its job: the result
// handed over whole or not at all, no exception let through, UTF-8 taken
// through GBK, and the memory of a long text kept for the next call.

#include <qorvane/CodePage936.h>
#include <qorvane/Convert.h>
#include <qorvane/qorvane_c.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace qorvane::c_api {

inline std::string_view View(const char* text, size_t length) {
  return length == 0 ? std::string_view() : std::string_view(text, length);
}

/// What a call codes, apart from its text: two calls with the same key and
/// the same text give the same result.
struct JobKey {
  int job;
  std::int32_t options, maxLen;
  int readings;
  std::uint64_t dictionary; ///< the dictionary's serial number, 0 for none
  bool operator==(const JobKey&) const = default;
};

/// The strings a thread codes in, kept from call to call: a long text is
/// then coded into memory that is already there, not into fresh pages that
/// the system must zero first, which took longer than the coding. The
/// result of a call whose buffer was short is kept too, with its text, so
/// that the call that follows with a buffer of the right size, as the
/// header asks, hands it over without coding the text again.
struct Scratch {
  std::string gbk, code, utf8;
  bool held = false;
  JobKey key{};
  std::string heldText, heldResult;
};

/// More than this of a string's memory is given back after a call, so that
/// one very long text does not leave a thread holding its memory.
inline constexpr std::size_t kKeptScratch = std::size_t(32) << 20;

inline Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

inline void Trim(std::string& s) {
  if (s.capacity() > kKeptScratch)
    std::string().swap(s);
}

inline void TrimScratch(Scratch& s) {
  for (std::string* p : {&s.gbk, &s.code, &s.utf8, &s.heldText, &s.heldResult})
    Trim(*p);
}

/// Hands a result over whole, or only its length when the buffer is short.
inline ptrdiff_t Deliver(std::string_view result, char* out, size_t out_size) {
  if (out_size > result.size()) {
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
  } else if (out_size > 0) {
    out[0] = '\0';
  }
  return static_cast<ptrdiff_t>(result.size());
}

/// Runs a job, keeping every exception on this side of the interface. On
/// an error the buffer holds the empty string, so that a caller who prints
/// it without looking at the result reads nothing stale.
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

/// The code of text under key: make(text, scratch) codes it into one of
/// the scratch strings and returns a pointer to that string, or null with
/// error set. A result held for the same key and text is handed over as it
/// is; one that does not fit the buffer is held for the next call.
template <typename Make>
ptrdiff_t Run(const JobKey& key, const char* text, size_t length, char* out,
              size_t out_size, Make make) {
  return Guarded(out, out_size, [&]() -> ptrdiff_t {
    Scratch& s = ThreadScratch();
    const std::string_view input = View(text, length);
    if (s.held && s.key == key && s.heldText == input) {
      const ptrdiff_t delivered = Deliver(s.heldResult, out, out_size);
      if (out_size > s.heldResult.size())
        s.held = false;
      return delivered;
    }
    s.held = false;
    ptrdiff_t error = 0;
    const std::string* result = make(input, s, error);
    if (result == nullptr)
      return error;
    const ptrdiff_t delivered = Deliver(*result, out, out_size);
    if (out_size <= result->size()) {
      s.key = key;
      s.heldText.assign(input);
      s.heldResult.assign(*result);
      s.held = true;
    }
    TrimScratch(s);
    return delivered;
  });
}

/// A GBK job in UTF-8: the text converted, coded by append(gbk, code), and
/// converted back, all in the scratch strings.
template <typename Append>
ptrdiff_t InUtf8(const JobKey& key, const char* text, size_t length, char* out,
                 size_t out_size, Append append) {
  return Run(key, text, length, out, out_size,
             [&](std::string_view input, Scratch& s,
                 ptrdiff_t& error) -> const std::string* {
               s.gbk.clear();
               if (!qorvane::AppendGbkFromUtf8(input, s.gbk)) {
                 error = QORVANE_INVALID_UTF8;
                 return nullptr;
               }
               s.code.clear();
               append(std::string_view(s.gbk), s.code);
               s.utf8.clear();
               qorvane::AppendUtf8FromGbk(s.code, s.utf8);
               return &s.utf8;
             });
}

/// A GBK job: append(text, code) into the scratch.
template <typename Append>
ptrdiff_t InGbk(const JobKey& key, const char* text, size_t length, char* out,
                size_t out_size, Append append) {
  return Run(key, text, length, out, out_size,
             [&](std::string_view input, Scratch& s,
                 ptrdiff_t&) -> const std::string* {
               s.code.clear();
               append(input, s.code);
               return &s.code;
             });
}

/// The initials of UTF-8 text, in one pass.
inline ptrdiff_t InitialsInUtf8(const JobKey& key, const char* text,
                                size_t length, char* out, size_t out_size) {
  return Run(key, text, length, out, out_size,
             [&](std::string_view input, Scratch& s,
                 ptrdiff_t& error) -> const std::string* {
               s.code.clear();
               if (!qorvane::AppendInitialsOfUtf8(input, s.code)) {
                 error = QORVANE_INVALID_UTF8;
                 return nullptr;
               }
               return &s.code;
             });
}

/// The jobs, for JobKey::job.
enum JobId {
  kInitialsGbk,
  kInitialsUtf8,
  kCodeGbk,
  kCodeUtf8,
  kSearchKeyGbk,
  kSearchKeyUtf8
};

} // namespace qorvane::c_api
