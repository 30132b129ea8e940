// Search by pinyin in the C interface: a file and a target of their own, as
// the reading modes have, since the search reads the phrase library too.
#include <qorvane/qorvane_c.h>

#include "CallGuard.h"

#include <qorvane/Match.h>

#include <optional>

struct qorvane_query {
  qorvane::MatchQuery query;
};

namespace {

using namespace qorvane::c_api;

template <typename Find>
int Match(const qorvane_query* query, int flags, size_t* begin, size_t* end,
          Find find) {
  if (!query || (flags & ~QORVANE_MATCH_AT_START) != 0)
    return QORVANE_INVALID_ARGUMENT;
  try {
    const unsigned matchFlags = flags & QORVANE_MATCH_AT_START
                                    ? qorvane::kMatchAtStart
                                    : qorvane::kMatchAnywhere;
    const std::optional<qorvane::MatchSpan> span =
        find(query->query, matchFlags, begin != nullptr || end != nullptr);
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

} // namespace

extern "C" {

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

void qorvane_query_free(qorvane_query* query) { delete query; }

int qorvane_match_gbk(const char* text, size_t length,
                      const qorvane_query* query, int flags, size_t* begin,
                      size_t* end) {
  return Match(query, flags, begin, end,
               [&](const qorvane::MatchQuery& q, unsigned matchFlags,
                   bool where) -> std::optional<qorvane::MatchSpan> {
                 const std::string_view gbk = View(text, length);
                 if (where)
                   return qorvane::MatchGbk(gbk, q, matchFlags);
                 if (qorvane::MatchesGbk(gbk, q, matchFlags))
                   return qorvane::MatchSpan{};
                 return std::nullopt;
               });
}

int qorvane_match_utf8(const char* text, size_t length,
                       const qorvane_query* query, int flags, size_t* begin,
                       size_t* end) {
  return Match(query, flags, begin, end,
               [&](const qorvane::MatchQuery& q, unsigned matchFlags,
                   bool where) -> std::optional<qorvane::MatchSpan> {
                 const std::string_view utf8 = View(text, length);
                 if (where)
                   return qorvane::MatchUtf8(utf8, q, matchFlags);
                 if (qorvane::MatchesUtf8(utf8, q, matchFlags))
                   return qorvane::MatchSpan{};
                 return std::nullopt;
               });
}

ptrdiff_t qorvane_search_key_gbk(const char* text, size_t length, char* out,
                                 size_t out_size) {
  return Run(JobKey{kSearchKeyGbk, 0, 0, 0, 0}, text, length, out, out_size,
             [](std::string_view gbk, Scratch& s,
                ptrdiff_t&) -> const std::string* {
               s.code = qorvane::SearchKeyGbk(gbk);
               return &s.code;
             });
}

ptrdiff_t qorvane_search_key_utf8(const char* text, size_t length, char* out,
                                  size_t out_size) {
  return Run(JobKey{kSearchKeyUtf8, 0, 0, 0, 0}, text, length, out, out_size,
             [](std::string_view utf8, Scratch& s,
                ptrdiff_t&) -> const std::string* {
               s.code = qorvane::SearchKeyUtf8(utf8);
               return &s.code;
             });
}

} // extern "C"
