// Search by pinyin in the C interface: a file and a target of their own, as
// the reading modes have, since the search reads the phrase library too.
#include <qorvane/qorvane_c.h>

#include "bindings/c/CallGuard.h"

#include <qorvane/Match.h>

#include <optional>

// Opaque handle for a parsed query, made by qorvane_query_new and owned by the caller until
// qorvane_query_free.
struct qorvane_query {
  qorvane::MatchQuery query;
};

namespace {

using namespace qorvane::c_api;

// Matches text in one encoding, by its two forms: the span when the
// caller asks where, else the yes-or-no walk, which is faster.
template <auto MatchIn, auto MatchesIn>
int Match(const char* text, size_t length, const qorvane_query* query,
          int flags, size_t* begin, size_t* end) {
  // A null query, or any flag bit besides QORVANE_MATCH_AT_START (such as 2), is refused before
  // any work.
  if (!query || (flags & ~QORVANE_MATCH_AT_START) != 0)
    return QORVANE_INVALID_ARGUMENT;
  try {
    const unsigned matchFlags = flags & QORVANE_MATCH_AT_START
                                    ? qorvane::kMatchAtStart
                                    : qorvane::kMatchAnywhere;
    const std::string_view input = View(text, length);
    // With neither bound wanted, the yes-or-no form decides and no span is built.
    if (begin == nullptr && end == nullptr)
      return MatchesIn(input, query->query, matchFlags) ? 1 : 0;
    const std::optional<qorvane::MatchSpan> span =
        MatchIn(input, query->query, matchFlags);
    // On no match the caller's begin and end are left as they were; on a match each is written
    // only if its pointer is non-null.
    if (!span)
      return 0;
    if (begin)
      *begin = span->begin;
    if (end)
      *end = span->end;
    return 1;
  } catch (const std::bad_alloc&) {
    return QORVANE_OUT_OF_MEMORY;
  } catch (...) {
    return QORVANE_INTERNAL_ERROR;
  }
}

// The index key in one encoding, into the caller's buffer.
template <int Job, std::string (*KeyOf)(std::string_view)>
ptrdiff_t SearchKey(const char* text, size_t length, char* out,
                    size_t out_size) {
  // The key is built into the Scratch string that Run provides and handed back by pointer. Run
  // then applies the same buffer contract as the code jobs, for example returning 7 for a NULL
  // buffer of size 0.
  return Run(JobKey{Job, 0, 0, 0, 0}, text, length, out, out_size,
             [](std::string_view input, Scratch& s,
                ptrdiff_t&) -> const std::string* {
               s.code = KeyOf(input);
               return &s.code;
             });
}

} // namespace

extern "C" {

// A syntax error stores its offset, for example 2 for "bj-ky"; a thrown exception stores SIZE_MAX
// instead, so the caller can tell the two failures apart. Both return null.
qorvane_query* qorvane_query_new(const char* query, size_t length,
                                 size_t* error_offset) {
  try {
    qorvane::MatchQueryError error;
    std::optional<qorvane::MatchQuery> parsed =
        qorvane::ParseMatchQuery(View(query, length), &error);
    if (!parsed) {
      if (error_offset)
        *error_offset = error.offset;
      return nullptr;
    }
    return new qorvane_query{std::move(*parsed)};
  } catch (...) {
    if (error_offset)
      *error_offset = SIZE_MAX;
    return nullptr;
  }
}

// Deleting null does nothing, so freeing NULL is allowed.
void qorvane_query_free(qorvane_query* query) { delete query; }

int qorvane_match_gbk(const char* text, size_t length,
                      const qorvane_query* query, int flags, size_t* begin,
                      size_t* end) {
  // The template arguments pick the GBK span and yes-or-no functions; the UTF-8 entry below
  // differs only in these.
  return Match<qorvane::MatchGbk, qorvane::MatchesGbk>(text, length, query,
                                                       flags, begin, end);
}

int qorvane_match_utf8(const char* text, size_t length,
                       const qorvane_query* query, int flags, size_t* begin,
                       size_t* end) {
  return Match<qorvane::MatchUtf8, qorvane::MatchesUtf8>(text, length, query,
                                                         flags, begin, end);
}

ptrdiff_t qorvane_search_key_gbk(const char* text, size_t length, char* out,
                                 size_t out_size) {
  return SearchKey<kSearchKeyGbk, qorvane::SearchKeyGbk>(text, length, out,
                                                         out_size);
}

ptrdiff_t qorvane_search_key_utf8(const char* text, size_t length, char* out,
                                  size_t out_size) {
  return SearchKey<kSearchKeyUtf8, qorvane::SearchKeyUtf8>(text, length, out,
                                                           out_size);
}

} // extern "C"
