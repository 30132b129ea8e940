/* The pinyin code as PostgreSQL functions, the extension qorvane_pinyin:
 *
 *   CREATE EXTENSION qorvane_pinyin;
 *   SELECT pinyin_initials('中国');           -- ZG
 *   SELECT pinyin_code('中国', 1);            -- ZHONGGUO
 *   SELECT pinyin_code('中国', 1, 5);         -- ZHONG
 *   SELECT pinyin_initials('重庆银行', 'phrases');       -- CQYH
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

/* What to code: options and max_len for pinyin_code, and the reading
 * mode. */
typedef struct {
  Job job;
  int32 options, max_len;
  int readings;
} Request;

static ptrdiff_t RunJob(const Request* r, bool gbk, const char* text,
                        size_t length, char* out, size_t out_size) {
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
  if (readings < 0)
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
             errmsg("%s(): readings must be 'legacy', 'phrases', 'names' or "
                    "'all'",
                    name)));
  return readings;
}

/* The code of text (GBK, or else UTF-8) in a varlena of its own, the way
 * text and bytea hold their bytes. */
static struct varlena* CodeOf(const char* name, const Request* r, bool gbk,
                              const char* text, size_t length) {
  char short_code[kShortCode];
  ptrdiff_t code_length =
      RunJob(r, gbk, text, length, short_code, sizeof short_code);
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
  else if (RunJob(r, gbk, text, length, VARDATA(result), code_length + 1) !=
           code_length)
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR),
                    errmsg("%s(): the code changed its length", name)));
  return result;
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
