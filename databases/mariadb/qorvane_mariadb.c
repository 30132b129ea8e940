/* The pinyin code as MariaDB and MySQL loadable functions, the library
 * qorvane_mariadb.so in the server's plugin directory:
 *
 *   CREATE FUNCTION pinyin_initials RETURNS STRING SONAME 'qorvane_mariadb.so';
 *   CREATE FUNCTION pinyin_code RETURNS STRING SONAME 'qorvane_mariadb.so';
 *   CREATE FUNCTION pinyin_match RETURNS INTEGER SONAME 'qorvane_mariadb.so';
 *   SELECT pinyin_initials('中国');                  -- ZG
 *   SELECT pinyin_code('中国', 1);                   -- ZHONGGUO
 *   SELECT pinyin_code('中国', 1, 5);                -- ZHONG
 *   SELECT pinyin_initials('重庆银行', 'phrases');   -- CQYH
 *   SELECT pinyin_match('中国银行', 'zgyh');          -- 1
 *
 * A loadable function is handed the bytes of a string and nothing of its
 * character set, so the text is taken as UTF-8, which utf8mb4, utf8mb3 and
 * ascii strings are; a string in any other set (a gbk column, a literal of
 * a gbk connection) is passed as CONVERT(name USING utf8mb4), which the
 * server converts exactly. Text that is not valid UTF-8 is an error that
 * names its byte and says so. A number is coded as its text; NULL in any
 * argument gives NULL. */
#include <mysql.h>
#include <mysqld_error.h>

#include <qorvane/qorvane_c.h>

#include "databases/common/DatabaseMessages.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* The server finds the functions by name; the library builds with hidden
 * visibility, so only these are exported. */
#define QORVANE_UDF __attribute__((visibility("default")))

/* The interface lets a function fail a row only by *error, which makes
 * this row and every later one of the statement NULL, without a word. The
 * server's own functions fail a statement with a message through
 * my_printf_error, which mariadbd exports to what it loads; taken weakly,
 * so the library still loads into a server without it, where the error is
 * that NULL. */
extern void my_printf_error(unsigned int code, const char* format,
                            unsigned long flags, ...) __attribute__((weak));

/* The result buffer the server hands each call, as the interface
 * promises it; a longer code goes into memory of the statement's own. */
enum { kResultSize = 255 };

/* The longest code of a text of n bytes of UTF-8 is 2n: a hanzi of three
 * bytes gives up to six letters (SHUANG), Ⅷ gives VIII, anything else no
 * more than its bytes. A code cut to max_len bytes of GBK is at most three
 * times that in UTF-8, as a character of one GBK byte (€, 0x80) is three
 * bytes of UTF-8. The reading mode "all" joins up to 16 codes with commas. */
enum { kCodePerByte = 2, kUtf8PerGbkByte = 3, kMostCodes = 16 };

/* What the server's user can do about text that is not UTF-8. */
static const char kUtf8Hint[] =
    "pass a string of another character set as CONVERT(text USING utf8mb4)";

/* The init functions' message, which the server cuts to 80 characters
 * after "Can't initialize function 'NAME'; ". */
static my_bool Refuse(char* message, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(message, MYSQL_ERRMSG_SIZE, format, args);
  va_end(args);
  return 1;
}

/* Fails the statement with an error code of the server and a message. */
static void Fail(char* error, unsigned int code, const char* format, ...) {
  char message[MYSQL_ERRMSG_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (my_printf_error)
    my_printf_error(code, "%s", 0, message);
  *error = 1;
}

static const char* TypeName(enum Item_result type) {
  switch (type) {
  case STRING_RESULT:
    return "a string";
  case REAL_RESULT:
    return "a real";
  case INT_RESULT:
    return "an integer";
  case DECIMAL_RESULT:
    return "a decimal";
  default:
    return "a row";
  }
}

/* The server passes a NULL argument as a NULL pointer. */
static int AnyNull(const UDF_ARGS* args) {
  unsigned int i;
  for (i = 0; i < args->arg_count; ++i)
    if (args->args[i] == NULL)
      return 1;
  return 0;
}

static int ReadingsOf(const UDF_ARGS* args, unsigned int i) {
  return qorvane_readings_from_name(args->args[i], args->lengths[i]);
}

static long long IntOf(const UDF_ARGS* args, unsigned int i) {
  return *(const long long*)args->args[i];
}

static int InRange(long long value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

/* The init checks of argument i: 0 when it will do, else 1 with the
 * message written. A constant argument is there already (args->args[i]
 * not NULL), so its value is checked before any row. */

static int CheckReadings(char* message, UDF_ARGS* args, unsigned int i) {
  if (args->arg_type[i] != STRING_RESULT)
    return Refuse(message, "readings must be a string, not %s",
                  TypeName(args->arg_type[i]));
  if (args->args[i] != NULL && ReadingsOf(args, i) < 0) {
    qorvane_db_unknown_readings(NULL, message, MYSQL_ERRMSG_SIZE);
    return 1;
  }
  return 0;
}

/* NULL as written reaches init as a string without a value or a byte (a
 * string column has its width): it is taken as an integer, which is NULL
 * at every row. */
static int IsNullLiteral(const UDF_ARGS* args, unsigned int i) {
  return args->arg_type[i] == STRING_RESULT && args->args[i] == NULL &&
         args->lengths[i] == 0 && args->maybe_null[i];
}

static int CheckInt32(char* message, const char* what, UDF_ARGS* args,
                      unsigned int i) {
  if (IsNullLiteral(args, i))
    args->arg_type[i] = INT_RESULT;
  if (args->arg_type[i] != INT_RESULT)
    return Refuse(message, "%s must be an integer, not %s", what,
                  TypeName(args->arg_type[i]));
  if (args->args[i] != NULL && !InRange(IntOf(args, i)))
    return Refuse(message, "%s %lld is out of the 32-bit range", what,
                  IntOf(args, i));
  return 0;
}

/* The code functions' text argument: a number is coded as the digits the
 * server writes for it. Their result is NULL when an argument is, and at
 * most the longest code of the text (each code cut to a constant
 * max_len). */
static void CodeInit(UDF_INIT* initid, UDF_ARGS* args, int has_max_len,
                     unsigned int readings_arg) {
  unsigned long length = args->lengths[0] * kCodePerByte;
  args->arg_type[0] = STRING_RESULT;
  if (has_max_len && args->args[2] != NULL &&
      IntOf(args, 2) < (long long)length / kUtf8PerGbkByte)
    length = IntOf(args, 2) > 0
                 ? (unsigned long)IntOf(args, 2) * kUtf8PerGbkByte
                 : 0;
  if (readings_arg < args->arg_count &&
      (args->args[readings_arg] == NULL ||
       ReadingsOf(args, readings_arg) == QORVANE_READINGS_ALL))
    length = length * kMostCodes + kMostCodes - 1;
  initid->max_length = length;
  initid->maybe_null = 1;
  initid->ptr = NULL;
}

/* What to code: initials or the code under options and max_len, and the
 * reading mode. */
struct Job {
  int initials;
  int32_t options, max_len;
  int readings;
};

static ptrdiff_t RunJob(const struct Job* job, const char* text, size_t length,
                        char* out, size_t out_size) {
  if (job->initials)
    return qorvane_initials_readings_utf8(text, length, job->readings, NULL,
                                          out, out_size);
  return qorvane_code_readings_utf8(text, length, job->options, job->max_len,
                                    job->readings, NULL, out, out_size);
}

/* A code longer than the result buffer, in memory that the statement keeps
 * for its next row and frees at its end (the deinit functions). */
struct LongCode {
  size_t size;
  char data[];
};

/* Fails the statement with the error of a call of the library. */
static void FailCall(char* error, const char* name, ptrdiff_t code,
                     const char* text, size_t length) {
  char message[QORVANE_DB_MESSAGE_SIZE];
  if (code == QORVANE_OUT_OF_MEMORY) {
    Fail(error, ER_OUTOFMEMORY, "%s(): out of memory", name);
  } else if (code == QORVANE_INVALID_UTF8) {
    qorvane_db_invalid_utf8(name, text, length, kUtf8Hint, message,
                            sizeof message);
    Fail(error, ER_INVALID_CHARACTER_STRING, "%s", message);
  } else {
    qorvane_db_library_failed(name, code, message, sizeof message);
    Fail(error, ER_UNKNOWN_ERROR, "%s", message);
  }
}

/* The code of the text argument 0 for the job: in the server's buffer when
 * it fits, else in the statement's own. */
static char* Code(UDF_INIT* initid, const char* name, const struct Job* job,
                  const UDF_ARGS* args, char* result, unsigned long* length,
                  char* error) {
  const char* text = args->args[0];
  const size_t text_length = args->lengths[0];
  char* out = result;
  ptrdiff_t code_length = RunJob(job, text, text_length, result, kResultSize);

  if (code_length >= kResultSize) {
    struct LongCode* code = (struct LongCode*)initid->ptr;
    if (code == NULL || code->size <= (size_t)code_length) {
      code = (struct LongCode*)realloc(code, sizeof *code + code_length + 1);
      if (code == NULL) {
        Fail(error, ER_OUTOFMEMORY,
             "%s(): out of memory for a code of %lld bytes", name,
             (long long)code_length);
        return NULL;
      }
      code->size = (size_t)code_length + 1;
      initid->ptr = (char*)code;
    }
    out = code->data;
    code_length = RunJob(job, text, text_length, out, code->size);
  }
  if (code_length < 0) {
    FailCall(error, name, code_length, text, text_length);
    return NULL;
  }
  *length = (unsigned long)code_length;
  return out;
}

/* The reading mode of argument i, or the legacy code without it; on a name
 * of no mode it fails the statement and returns -1. */
static int RowReadings(const char* name, const UDF_ARGS* args, unsigned int i,
                       char* error) {
  int readings;
  if (i >= args->arg_count)
    return QORVANE_READINGS_LEGACY;
  readings = ReadingsOf(args, i);
  if (readings < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_unknown_readings(name, message, sizeof message);
    Fail(error, ER_WRONG_ARGUMENTS, "%s", message);
  }
  return readings;
}

/* Argument i as an int32, when it is in range; else it fails the
 * statement and returns 0. */
static int RowInt32(const char* what, const UDF_ARGS* args, unsigned int i,
                    int32_t* out, char* error) {
  if (!InRange(IntOf(args, i))) {
    Fail(error, ER_WRONG_ARGUMENTS,
         "pinyin_code(): %s %lld is out of the 32-bit range", what,
         IntOf(args, i));
    return 0;
  }
  *out = (int32_t)IntOf(args, i);
  return 1;
}

/* pinyin_initials(text [, readings]): the initials code, as the window's
 * "转换" gives it, or in the reading mode named. */
QORVANE_UDF my_bool pinyin_initials_init(UDF_INIT* initid, UDF_ARGS* args,
                                         char* message) {
  if (args->arg_count < 1 || args->arg_count > 2)
    return Refuse(message,
                  "takes 1 or 2 arguments: pinyin_initials(text [, readings])");
  if (args->arg_count == 2 && CheckReadings(message, args, 1))
    return 1;
  CodeInit(initid, args, 0, 1);
  return 0;
}

QORVANE_UDF void pinyin_initials_deinit(UDF_INIT* initid) { free(initid->ptr); }

QORVANE_UDF char* pinyin_initials(UDF_INIT* initid, UDF_ARGS* args,
                                  char* result, unsigned long* length,
                                  char* is_null, char* error) {
  struct Job job = {1, 0, 0, QORVANE_READINGS_LEGACY};
  if (AnyNull(args)) {
    *is_null = 1;
    return NULL;
  }
  job.readings = RowReadings("pinyin_initials", args, 1, error);
  if (job.readings < 0)
    return NULL;
  return Code(initid, "pinyin_initials", &job, args, result, length, error);
}

/* pinyin_code(text, options [, max_len [, readings]]): the pinyin code
 * under the option bits 1 (whole syllables), 2 ("?" for no reading) and 4
 * (keep punctuation), cut to max_len bytes of the GBK code, in the reading
 * mode named. */
QORVANE_UDF my_bool pinyin_code_init(UDF_INIT* initid, UDF_ARGS* args,
                                     char* message) {
  if (args->arg_count < 2 || args->arg_count > 4)
    return Refuse(message,
                  "takes 2 to 4 arguments: "
                  "pinyin_code(text, options [, max_len [, readings]])");
  if (CheckInt32(message, "options", args, 1) ||
      (args->arg_count >= 3 && CheckInt32(message, "max_len", args, 2)) ||
      (args->arg_count == 4 && CheckReadings(message, args, 3)))
    return 1;
  CodeInit(initid, args, args->arg_count >= 3, 3);
  return 0;
}

QORVANE_UDF void pinyin_code_deinit(UDF_INIT* initid) { free(initid->ptr); }

QORVANE_UDF char* pinyin_code(UDF_INIT* initid, UDF_ARGS* args, char* result,
                              unsigned long* length, char* is_null,
                              char* error) {
  struct Job job = {0, 0, QORVANE_NO_LIMIT, QORVANE_READINGS_LEGACY};
  if (AnyNull(args)) {
    *is_null = 1;
    return NULL;
  }
  if (!RowInt32("options", args, 1, &job.options, error) ||
      (args->arg_count >= 3 &&
       !RowInt32("max_len", args, 2, &job.max_len, error)))
    return NULL;
  job.readings = RowReadings("pinyin_code", args, 3, error);
  if (job.readings < 0)
    return NULL;
  return Code(initid, "pinyin_code", &job, args, result, length, error);
}

/* The query of argument 1, parsed; NULL with the message written when the
 * rule refuses it. */
static qorvane_query* ParseQuery(const UDF_ARGS* args, char* message) {
  size_t offset = 0;
  qorvane_query* query =
      qorvane_query_new(args->args[1], args->lengths[1], &offset);
  if (query == NULL && offset == SIZE_MAX)
    Refuse(message, "out of memory");
  else if (query == NULL)
    qorvane_db_query_problem(NULL, args->args[1], args->lengths[1], message,
                             MYSQL_ERRMSG_SIZE);
  return query;
}

/* pinyin_match(text, query): 1 when the query of initials, whole syllables
 * or both matches a run of the text's characters, else 0, by the rule of
 * <qorvane/Match.h>. A constant query is parsed once, in init. */
QORVANE_UDF my_bool pinyin_match_init(UDF_INIT* initid, UDF_ARGS* args,
                                      char* message) {
  if (args->arg_count != 2)
    return Refuse(message, "takes 2 arguments: pinyin_match(text, query)");
  if (args->arg_type[1] != STRING_RESULT)
    return Refuse(message, "the query must be a string, not %s",
                  TypeName(args->arg_type[1]));
  args->arg_type[0] = STRING_RESULT;
  initid->maybe_null = 1;
  initid->ptr = NULL;
  /* A constant query that the rule refuses is named by the call of the
   * first row, which has room for the whole message: the server cuts the
   * message of init at 80 characters. */
  if (args->args[1] != NULL) {
    size_t offset = 0;
    initid->ptr =
        (char*)qorvane_query_new(args->args[1], args->lengths[1], &offset);
    if (initid->ptr == NULL && offset == SIZE_MAX)
      return Refuse(message, "out of memory");
  }
  return 0;
}

QORVANE_UDF void pinyin_match_deinit(UDF_INIT* initid) {
  qorvane_query_free((qorvane_query*)initid->ptr);
}

QORVANE_UDF long long pinyin_match(UDF_INIT* initid, UDF_ARGS* args,
                                   char* is_null, char* error) {
  const char* text = args->args[0];
  const size_t length = args->lengths[0];
  const qorvane_query* query = (const qorvane_query*)initid->ptr;
  qorvane_query* row_query = NULL;
  int matches;

  if (AnyNull(args)) {
    *is_null = 1;
    return 0;
  }
  /* The search takes a byte that is no UTF-8 for a character that breaks
   * a run. Here such a byte most likely means a string of another
   * character set, which would then never match, so it is refused as the
   * codes refuse it. */
  if (qorvane_invalid_utf8_offset(text, length) >= 0) {
    FailCall(error, "pinyin_match", QORVANE_INVALID_UTF8, text, length);
    return 0;
  }
  if (query == NULL) {
    char message[MYSQL_ERRMSG_SIZE];
    query = row_query = ParseQuery(args, message);
    if (query == NULL) {
      Fail(error, ER_WRONG_ARGUMENTS, "pinyin_match(): %s", message);
      return 0;
    }
  }
  matches = qorvane_match_utf8(text, length, query, 0, NULL, NULL);
  qorvane_query_free(row_query);
  if (matches < 0)
    FailCall(error, "pinyin_match", matches, text, length);
  return matches > 0;
}
