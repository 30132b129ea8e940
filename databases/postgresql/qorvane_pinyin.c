/* The pinyin code as PostgreSQL functions, the extension qorvane_pinyin:
 *
 *   CREATE EXTENSION qorvane_pinyin;
 *   SELECT pinyin_initials('中国');           -- ZG
 *   SELECT pinyin_code('中国', 1);            -- ZHONGGUO
 *   SELECT pinyin_code('中国', 1, 5);         -- ZHONG
 *
 * text is taken in the database's encoding and gives text; bytea is GBK
 * bytes and gives bytea. */
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"

#include <qorvane/qorvane_c.h>

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(pinyin_initials_text);
PG_FUNCTION_INFO_V1(pinyin_initials_bytea);
PG_FUNCTION_INFO_V1(pinyin_code_text);
PG_FUNCTION_INFO_V1(pinyin_code_bytea);

/* Names are short: most codes fit here, longer ones get a buffer of their
 * own. */
enum { kShortCode = 256 };

typedef enum { kInitials, kCode } Job;

static ptrdiff_t RunJob(Job job, bool gbk, const char* text, size_t length,
                        int32 options, int32 max_len, char* out,
                        size_t out_size) {
  if (job == kInitials)
    return gbk ? qorvane_initials_gbk(text, length, out, out_size)
               : qorvane_initials_utf8(text, length, out, out_size);
  return gbk ? qorvane_code_gbk(text, length, options, max_len, out, out_size)
             : qorvane_code_utf8(text, length, options, max_len, out, out_size);
}

/* The code of text (GBK, or else UTF-8) in a varlena of its own, the way
 * text and bytea hold their bytes. */
static struct varlena* CodeOf(const char* name, Job job, bool gbk,
                              const char* text, size_t length, int32 options,
                              int32 max_len) {
  char short_code[kShortCode];
  ptrdiff_t code_length = RunJob(job, gbk, text, length, options, max_len,
                                 short_code, sizeof short_code);
  struct varlena* result;

  if (code_length == QORVANE_INVALID_UTF8)
    ereport(ERROR,
            (errcode(ERRCODE_CHARACTER_NOT_IN_REPERTOIRE),
             errmsg("%s(): the text is not valid UTF-8 at byte %lld", name,
                    (long long)qorvane_invalid_utf8_offset(text, length))));
  if (code_length == QORVANE_OUT_OF_MEMORY)
    ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                    errmsg("%s(): out of memory", name)));
  if (code_length < 0)
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
                    errmsg("%s(): the library failed (code page 936 "
                           "unavailable?)",
                           name)));

  result = (struct varlena*)palloc(VARHDRSZ + code_length + 1);
  SET_VARSIZE(result, VARHDRSZ + code_length);
  if (code_length < kShortCode)
    memcpy(VARDATA(result), short_code, code_length);
  else if (RunJob(job, gbk, text, length, options, max_len, VARDATA(result),
                  code_length + 1) != code_length)
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
                    errmsg("%s(): the code changed its length", name)));
  return result;
}

/* The code of a text value: in UTF-8 as it stands; in another encoding
 * through PostgreSQL's conversion to UTF-8 and back. SQL_ASCII says nothing
 * of what its bytes mean, so there only ASCII is taken. */
static Datum CodeText(const char* name, Job job, text* value, int32 options,
                      int32 max_len) {
  const int encoding = GetDatabaseEncoding();
  const char* in = VARDATA_ANY(value);
  const int length = VARSIZE_ANY_EXHDR(value);
  char* utf8;
  struct varlena* code;
  char* server;

  if (encoding == PG_UTF8)
    return PointerGetDatum(
        CodeOf(name, job, false, in, length, options, max_len));
  if (encoding == PG_SQL_ASCII) {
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
    return PointerGetDatum(
        CodeOf(name, job, false, in, length, options, max_len));
  }

  /* The conversion hands back the text itself when there is nothing to
   * convert (an empty text), else a string of its own with a NUL. */
  utf8 = pg_server_to_any(in, length, PG_UTF8);
  code = CodeOf(name, job, false, utf8,
                utf8 == in ? (size_t)length : strlen(utf8), options, max_len);
  server = pg_any_to_server(VARDATA(code), VARSIZE(code) - VARHDRSZ, PG_UTF8);
  if (server == VARDATA(code))
    return PointerGetDatum(code);
  return PointerGetDatum(cstring_to_text(server));
}

static Datum CodeBytea(const char* name, Job job, bytea* value, int32 options,
                       int32 max_len) {
  return PointerGetDatum(CodeOf(name, job, true, VARDATA_ANY(value),
                                VARSIZE_ANY_EXHDR(value), options, max_len));
}

/* pinyin_initials(text) and (bytea): the initials code, as the window's
 * "转换" gives it. */
Datum pinyin_initials_text(PG_FUNCTION_ARGS) {
  return CodeText("pinyin_initials", kInitials, PG_GETARG_TEXT_PP(0), 0, 0);
}

Datum pinyin_initials_bytea(PG_FUNCTION_ARGS) {
  return CodeBytea("pinyin_initials", kInitials, PG_GETARG_BYTEA_PP(0), 0, 0);
}

/* pinyin_code(text, options [, max_len]) and (bytea, ...): the pinyin code
 * under the option bits, cut to max_len bytes of the GBK code. */
Datum pinyin_code_text(PG_FUNCTION_ARGS) {
  return CodeText("pinyin_code", kCode, PG_GETARG_TEXT_PP(0),
                  PG_GETARG_INT32(1), PG_GETARG_INT32(2));
}

Datum pinyin_code_bytea(PG_FUNCTION_ARGS) {
  return CodeBytea("pinyin_code", kCode, PG_GETARG_BYTEA_PP(0),
                   PG_GETARG_INT32(1), PG_GETARG_INT32(2));
}
