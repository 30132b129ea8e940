/* The pinyin code as PostgreSQL functions, the extension qorvane_pinyin:
 *
 *   CREATE EXTENSION qorvane_pinyin;
 *   SELECT pinyin_initials('中国');           -- ZG
 *   SELECT pinyin_code('中国', 1);            -- ZHONGGUO
 *   SELECT pinyin_code('中国', 1, 5);         -- ZHONG
 *   SELECT pinyin_initials('重庆银行', 'phrases');       -- CQYH
 *   SELECT pinyin_match('北京烤鸭', 'bjky');              -- true
 *   SELECT pinyin_search_key('重庆人');                  -- CQR ZQR
 *
 * text is taken in the database's encoding and gives text; bytea is GBK
 * bytes and gives bytea; pinyin_match gives boolean; pinyin_search_key
 * gives text for either, ASCII, for a trigram index (pg_trgm) to read. */
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/memutils.h"

#include <qorvane/qorvane_c.h>

#include "databases/common/DatabaseMessages.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(pinyin_initials_text);
PG_FUNCTION_INFO_V1(pinyin_initials_bytea);
PG_FUNCTION_INFO_V1(pinyin_code_text);
PG_FUNCTION_INFO_V1(pinyin_code_bytea);
PG_FUNCTION_INFO_V1(pinyin_match_text);
PG_FUNCTION_INFO_V1(pinyin_match_bytea);
PG_FUNCTION_INFO_V1(pinyin_search_key_text);
PG_FUNCTION_INFO_V1(pinyin_search_key_bytea);

/* Names are short: most codes fit here, longer ones get a buffer of their
 * own. */
enum { kShortCode = 256 };

typedef enum { kInitials, kCode, kSearchKey } Job;

/* What to code: options and max_len for pinyin_code, and the reading
 * mode. */
typedef struct {
  Job job;
  int32 options, max_len;
  int readings;
} Request;

static ptrdiff_t RunJob(const Request* r, bool gbk, const char* text,
                        size_t length, char* out, size_t out_size) {
  if (r->job == kSearchKey)
    return gbk ? qorvane_search_key_gbk(text, length, out, out_size)
               : qorvane_search_key_utf8(text, length, out, out_size);
  if (r->job == kInitials)
    return gbk ? qorvane_initials_readings_gbk(text, length, r->readings, NULL,
                                               out, out_size)
               : qorvane_initials_readings_utf8(text, length, r->readings, NULL,
                                                out, out_size);
  return gbk ? qorvane_code_readings_gbk(text, length, r->options, r->max_len,
                                         r->readings, NULL, out, out_size)
             : qorvane_code_readings_utf8(text, length, r->options, r->max_len,
                                          r->readings, NULL, out, out_size);
}

/* The reading mode named by a text argument: "legacy", "phrases", "names"
 * or "all". */
static int ReadingsOf(const char* name, text* value) {
  const int readings =
      qorvane_readings_from_name(VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value));
  if (readings < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_unknown_readings(name, message, sizeof message);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("%s", message)));
  }
  return readings;
}

/* Raises the error of a call of the library. */
static void ReportError(const char* name, ptrdiff_t error, const char* text,
                        size_t length) pg_attribute_noreturn();
static void ReportError(const char* name, ptrdiff_t error, const char* text,
                        size_t length) {
  char message[QORVANE_DB_MESSAGE_SIZE];
  if (error == QORVANE_OUT_OF_MEMORY)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                    errmsg("%s(): out of memory", name)));
  if (error == QORVANE_INVALID_UTF8) {
    qorvane_db_invalid_utf8(name, text, length, NULL, message, sizeof message);
    ereport(ERROR, (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
                    errmsg("%s", message)));
  }
  qorvane_db_library_failed(name, error, message, sizeof message);
  ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("%s", message)));
}

/* The code of text (GBK, or else UTF-8) in a varlena of its own, the way
 * text and bytea hold their bytes. */
static struct varlena* CodeOf(const char* name, const Request* r, bool gbk,
                              const char* text, size_t length) {
  char short_code[kShortCode];
  ptrdiff_t code_length =
      RunJob(r, gbk, text, length, short_code, sizeof short_code);
  struct varlena* result;

  if (code_length < 0)
    ReportError(name, code_length, text, length);

  result = (struct varlena*)palloc(VARHDRSZ + code_length + 1);
  SET_VARSIZE(result, VARHDRSZ + code_length);
  if (code_length < kShortCode)
    memcpy(VARDATA(result), short_code, code_length);
  else {
    /* The result is the one held from the call above, handed over. */
    const ptrdiff_t again =
        RunJob(r, gbk, text, length, VARDATA(result), code_length + 1);
    if (again != code_length)
      ReportError(name, again < 0 ? again : QORVANE_INTERNAL_ERROR, text,
                  length);
  }
  return result;
}

/* A SQL_ASCII database does not say what its bytes mean: a text with a
 * byte above 0x7F is refused. */
static void RequireAscii(const char* name, const char* in, int length) {
  int i;
  for (i = 0; i < length; ++i)
    if (IS_HIGHBIT_SET(in[i]))
      ereport(ERROR,
              (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
               errmsg("%s(): byte %d of the text is not ASCII, and a "
                      "SQL_ASCII database does not say which character "
                      "it is",
                      name, i),
               errhint("Pass GBK bytes as bytea, or use a UTF8 or "
                       "EUC_CN database.")));
}

/* The code of a text value: in UTF-8 as it stands; in another encoding
 * through PostgreSQL's conversion to UTF-8 and back. SQL_ASCII says nothing
 * of what its bytes mean, so there only ASCII is taken. */
static Datum CodeText(const char* name, const Request* r, text* value) {
  const int encoding = GetDatabaseEncoding();
  const char* in = VARDATA_ANY(value);
  const int length = VARSIZE_ANY_EXHDR(value);
  char* utf8;
  struct varlena* code;
  char* server;

  if (encoding == PG_UTF8)
    return PointerGetDatum(CodeOf(name, r, false, in, length));
  if (encoding == PG_SQL_ASCII) {
    RequireAscii(name, in, length);
    return PointerGetDatum(CodeOf(name, r, false, in, length));
  }

  /* The conversion hands back the text itself when there is nothing to
   * convert (an empty text), else a string of its own with a NUL. */
  utf8 = pg_server_to_any(in, length, PG_UTF8);
  code =
      CodeOf(name, r, false, utf8, utf8 == in ? (size_t)length : strlen(utf8));
  server = pg_any_to_server(VARDATA(code), VARSIZE(code) - VARHDRSZ, PG_UTF8);
  if (server == VARDATA(code))
    return PointerGetDatum(code);
  return PointerGetDatum(cstring_to_text(server));
}

static Datum CodeBytea(const char* name, const Request* r, bytea* value) {
  return PointerGetDatum(
      CodeOf(name, r, true, VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value)));
}

/* pinyin_initials(text [, readings]) and (bytea [, readings]): the initials
 * code, as the window's "转换" gives it, or in the reading mode named. */
Datum pinyin_initials_text(PG_FUNCTION_ARGS) {
  const Request r = {kInitials, 0, 0,
                     PG_NARGS() > 1
                         ? ReadingsOf("pinyin_initials", PG_GETARG_TEXT_PP(1))
                         : QORVANE_READINGS_LEGACY};
  return CodeText("pinyin_initials", &r, PG_GETARG_TEXT_PP(0));
}

Datum pinyin_initials_bytea(PG_FUNCTION_ARGS) {
  const Request r = {kInitials, 0, 0,
                     PG_NARGS() > 1
                         ? ReadingsOf("pinyin_initials", PG_GETARG_TEXT_PP(1))
                         : QORVANE_READINGS_LEGACY};
  return CodeBytea("pinyin_initials", &r, PG_GETARG_BYTEA_PP(0));
}

/* pinyin_code(text, options [, max_len [, readings]]) and (bytea, ...): the
 * pinyin code under the option bits, cut to max_len bytes of the GBK code,
 * in the reading mode named. */
Datum pinyin_code_text(PG_FUNCTION_ARGS) {
  const Request r = {kCode, PG_GETARG_INT32(1), PG_GETARG_INT32(2),
                     PG_NARGS() > 3
                         ? ReadingsOf("pinyin_code", PG_GETARG_TEXT_PP(3))
                         : QORVANE_READINGS_LEGACY};
  return CodeText("pinyin_code", &r, PG_GETARG_TEXT_PP(0));
}

Datum pinyin_code_bytea(PG_FUNCTION_ARGS) {
  const Request r = {kCode, PG_GETARG_INT32(1), PG_GETARG_INT32(2),
                     PG_NARGS() > 3
                         ? ReadingsOf("pinyin_code", PG_GETARG_TEXT_PP(3))
                         : QORVANE_READINGS_LEGACY};
  return CodeBytea("pinyin_code", &r, PG_GETARG_BYTEA_PP(0));
}

/* pinyin_search_key(text) and (bytea): the key of a trigram index for the
 * search, every three initials that three consecutive characters may take
 * (重庆人 gives "CQR ZQR"), so that a pg_trgm index over it finds every
 * name that a query of initials matches. The key is ASCII, the same bytes
 * in every database encoding, so the GBK one is text too. */
Datum pinyin_search_key_text(PG_FUNCTION_ARGS) {
  const Request r = {kSearchKey, 0, 0, 0};
  return CodeText("pinyin_search_key", &r, PG_GETARG_TEXT_PP(0));
}

Datum pinyin_search_key_bytea(PG_FUNCTION_ARGS) {
  const Request r = {kSearchKey, 0, 0, 0};
  return CodeBytea("pinyin_search_key", &r, PG_GETARG_BYTEA_PP(0));
}

/* A parsed query of pinyin_match, kept in fn_extra with the text it was
 * parsed from, so that a query that stays the same through a statement is
 * parsed once. Its memory is the library's, freed with the context of the
 * call's flinfo. */
typedef struct {
  qorvane_query* query;
  int length;
  char* text;
  MemoryContextCallback free_query;
} CachedQuery;

static void FreeCachedQuery(void* arg) {
  CachedQuery* cached = (CachedQuery*)arg;
  qorvane_query_free(cached->query);
  cached->query = NULL;
}

/* The query of the call parsed, from fn_extra when it is the query parsed
 * last. A query the rule refuses is an error naming its byte. The query is
 * ASCII, so its bytes are taken as they stand in any database encoding. */
static const qorvane_query* QueryOf(FunctionCallInfo fcinfo, text* value) {
  const char* in = VARDATA_ANY(value);
  const int length = VARSIZE_ANY_EXHDR(value);
  CachedQuery* cached = (CachedQuery*)fcinfo->flinfo->fn_extra;
  size_t offset = 0;

  if (cached != NULL && cached->query != NULL && cached->length == length &&
      memcmp(cached->text, in, length) == 0)
    return cached->query;

  if (cached == NULL) {
    cached = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof *cached);
    cached->free_query.func = FreeCachedQuery;
    cached->free_query.arg = cached;
    MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt,
                                       &cached->free_query);
    fcinfo->flinfo->fn_extra = cached;
  }
  /* The query kept before goes first, so that an error below leaves
   * nothing stale to be found; the text is copied before the new query is
   * parsed, so that the library's memory is not lost if the copy fails. */
  qorvane_query_free(cached->query);
  cached->query = NULL;
  if (cached->text != NULL)
    pfree(cached->text);
  cached->text = NULL;
  cached->text = MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, length + 1);
  memcpy(cached->text, in, length);
  cached->length = length;

  cached->query = qorvane_query_new(in, length, &offset);
  if (cached->query != NULL)
    return cached->query;
  if (offset == SIZE_MAX)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                    errmsg("pinyin_match(): out of memory")));
  {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_query_problem("pinyin_match", in, length, message,
                             sizeof message);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    errmsg("%s", message)));
  }
}

static Datum MatchResult(int matched) {
  if (matched == QORVANE_OUT_OF_MEMORY)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                    errmsg("pinyin_match(): out of memory")));
  if (matched < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_library_failed("pinyin_match", matched, message, sizeof message);
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("%s", message)));
  }
  return BoolGetDatum(matched == 1);
}

/* pinyin_match(text, query) and (bytea, query): whether a run of the text's
 * characters is spelled by the query, initials, whole syllables or both,
 * by any reading of each hanzi. text is taken in the database's encoding
 * as the code functions take it; bytea is GBK. */
Datum pinyin_match_text(PG_FUNCTION_ARGS) {
  text* value = PG_GETARG_TEXT_PP(0);
  const qorvane_query* query = QueryOf(fcinfo, PG_GETARG_TEXT_PP(1));
  const int encoding = GetDatabaseEncoding();
  const char* in = VARDATA_ANY(value);
  const int length = VARSIZE_ANY_EXHDR(value);
  char* utf8;

  if (encoding == PG_SQL_ASCII)
    RequireAscii("pinyin_match", in, length);
  if (encoding == PG_UTF8 || encoding == PG_SQL_ASCII)
    return MatchResult(qorvane_match_utf8(in, length, query, 0, NULL, NULL));
  utf8 = pg_server_to_any(in, length, PG_UTF8);
  return MatchResult(qorvane_match_utf8(
      utf8, utf8 == in ? (size_t)length : strlen(utf8), query, 0, NULL, NULL));
}

Datum pinyin_match_bytea(PG_FUNCTION_ARGS) {
  bytea* value = PG_GETARG_BYTEA_PP(0);
  const qorvane_query* query = QueryOf(fcinfo, PG_GETARG_TEXT_PP(1));
  return MatchResult(qorvane_match_gbk(VARDATA_ANY(value),
                                       VARSIZE_ANY_EXHDR(value), query, 0,
                                       NULL, NULL));
}
