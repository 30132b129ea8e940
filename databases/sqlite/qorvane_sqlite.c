/* The pinyin code as SQLite functions, a loadable extension:
 *
 *   .load libqorvane_sqlite
 *   SELECT pinyin_initials('中国');           -- ZG
 *   SELECT pinyin_code('中国', 1);            -- ZHONGGUO
 *   SELECT pinyin_code('中国', 1, 5);         -- ZHONG
 *   SELECT pinyin_initials('重庆银行', 'phrases');        -- CQYH
 *   SELECT pinyin_code('单雄信', 1, 255, 'names');         -- SHANXIONGXIN
 *   SELECT pinyin_match('北京烤鸭', 'bjky');                -- 1
 *   SELECT pinyin_search_key('重庆人');                    -- CQR ZQR
 *
 * TEXT is UTF-8 and gives TEXT; a BLOB is GBK bytes and gives a BLOB; an
 * integer or a real is coded as its text; NULL in any argument gives NULL.
 * pinyin_match gives 1 or 0; pinyin_search_key gives TEXT for either, as
 * the key is ASCII and is there for a trigram index, which reads text.
 * The functions are deterministic and innocuous, so generated columns,
 * expression indexes and CHECK constraints may use them.
 *
 * SQLite derives the entry point sqlite3_qorvanesqlite_init from the file
 * name libqorvane_sqlite.so. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <qorvane/qorvane_c.h>

#include "databases/common/DatabaseMessages.h"

#include <stdint.h>

/* Names are short: most codes fit here, longer ones get a buffer of their
 * own. */
enum { kShortCode = 256 };

/* What to code: options and max_len for pinyin_code, and the reading
 * mode. */
struct Job {
  int32_t options, max_len;
  int readings;
};

typedef ptrdiff_t (*CodeJob)(const char* text, size_t length,
                             const struct Job* job, char* out, size_t out_size);

static ptrdiff_t InitialsGbk(const char* text, size_t length,
                             const struct Job* job, char* out,
                             size_t out_size) {
  return qorvane_initials_readings_gbk(text, length, job->readings, NULL, out,
                                       out_size);
}

static ptrdiff_t InitialsUtf8(const char* text, size_t length,
                              const struct Job* job, char* out,
                              size_t out_size) {
  return qorvane_initials_readings_utf8(text, length, job->readings, NULL, out,
                                        out_size);
}

static ptrdiff_t CodeGbk(const char* text, size_t length, const struct Job* job,
                         char* out, size_t out_size) {
  return qorvane_code_readings_gbk(text, length, job->options, job->max_len,
                                   job->readings, NULL, out, out_size);
}

static ptrdiff_t CodeUtf8(const char* text, size_t length,
                          const struct Job* job, char* out, size_t out_size) {
  return qorvane_code_readings_utf8(text, length, job->options, job->max_len,
                                    job->readings, NULL, out, out_size);
}

static ptrdiff_t SearchKeyGbk(const char* text, size_t length,
                              const struct Job* job, char* out,
                              size_t out_size) {
  (void)job;
  return qorvane_search_key_gbk(text, length, out, out_size);
}

static ptrdiff_t SearchKeyUtf8(const char* text, size_t length,
                               const struct Job* job, char* out,
                               size_t out_size) {
  (void)job;
  return qorvane_search_key_utf8(text, length, out, out_size);
}

/* Reads the reading mode argument of the function name, a text; on
 * anything else it sets a SQL error and returns 0. */
static int ReadReadings(sqlite3_context* context, const char* name,
                        sqlite3_value* value, int* out) {
  const char* text = (const char*)sqlite3_value_text(value);
  const int length = sqlite3_value_bytes(value);
  *out = sqlite3_value_type(value) == SQLITE_TEXT && text != NULL
             ? qorvane_readings_from_name(text, (size_t)length)
             : -1;
  if (*out < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_unknown_readings(name, message, sizeof message);
    sqlite3_result_error(context, message, -1);
    return 0;
  }
  return 1;
}

static const char* TypeName(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
  case SQLITE_FLOAT:
    return "a real";
  case SQLITE_TEXT:
    return "text";
  case SQLITE_BLOB:
    return "a blob";
  default:
    return "an integer";
  }
}

/* Reads the option argument what of the function name; on anything but an
 * integer in the range of int32 it sets a SQL error and returns 0. */
static int ReadInt32(sqlite3_context* context, const char* name,
                     const char* what, sqlite3_value* value, int32_t* out) {
  sqlite3_int64 number;
  if (sqlite3_value_type(value) != SQLITE_INTEGER) {
    char* message = sqlite3_mprintf("%s(): %s must be an integer, not %s", name,
                                    what, TypeName(value));
    sqlite3_result_error(context, message ? message : name, -1);
    sqlite3_free(message);
    return 0;
  }
  number = sqlite3_value_int64(value);
  if (number < INT32_MIN || number > INT32_MAX) {
    char* message =
        sqlite3_mprintf("%s(): %s %lld is out of the range of a 32-bit integer",
                        name, what, number);
    sqlite3_result_error(context, message ? message : name, -1);
    sqlite3_free(message);
    return 0;
  }
  *out = (int32_t)number;
  return 1;
}

/* Sets the result for the text or bytes in, coded by the UTF-8 or the GBK
 * job: a buffer on the stack first, one of the right size when that is
 * short. The result is TEXT for TEXT, and for a BLOB a BLOB unless
 * text_result. */
static void Code(sqlite3_context* context, const char* name,
                 sqlite3_value* text, const struct Job* what, CodeJob utf8_job,
                 CodeJob gbk_job, int text_result) {
  const int is_blob = sqlite3_value_type(text) == SQLITE_BLOB;
  const CodeJob job = is_blob ? gbk_job : utf8_job;
  const char* in = is_blob ? (const char*)sqlite3_value_blob(text)
                           : (const char*)sqlite3_value_text(text);
  const size_t length = (size_t)sqlite3_value_bytes(text);
  char short_code[kShortCode];
  char* out = short_code;
  ptrdiff_t code_length;

  if (in == NULL && length > 0) {
    sqlite3_result_error_nomem(context);
    return;
  }
  code_length = job(in, length, what, short_code, kShortCode);
  if (code_length >= kShortCode) {
    out = sqlite3_malloc64((sqlite3_uint64)code_length + 1);
    if (out == NULL) {
      sqlite3_result_error_nomem(context);
      return;
    }
    code_length = job(in, length, what, out, (size_t)code_length + 1);
  }
  if (code_length == QORVANE_INVALID_UTF8) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_invalid_utf8(name, in, length, NULL, message, sizeof message);
    sqlite3_result_error(context, message, -1);
  } else if (code_length == QORVANE_OUT_OF_MEMORY) {
    sqlite3_result_error_nomem(context);
  } else if (code_length < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_library_failed(name, code_length, message, sizeof message);
    sqlite3_result_error(context, message, -1);
  } else if (is_blob && !text_result) {
    sqlite3_result_blob64(context, out, (sqlite3_uint64)code_length,
                          SQLITE_TRANSIENT);
  } else {
    sqlite3_result_text64(context, out, (sqlite3_uint64)code_length,
                          SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (out != short_code)
    sqlite3_free(out);
}

static int AnyNull(int argc, sqlite3_value** argv) {
  int i;
  for (i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
      return 1;
  return 0;
}

/* pinyin_initials(text [, readings]): the initials code, as the window's
 * "转换" gives it, or in the reading mode named. */
static void PinyinInitials(sqlite3_context* context, int argc,
                           sqlite3_value** argv) {
  struct Job job = {0, 0, QORVANE_READINGS_LEGACY};
  if (AnyNull(argc, argv))
    return;
  if (argc == 2 &&
      !ReadReadings(context, "pinyin_initials", argv[1], &job.readings))
    return;
  Code(context, "pinyin_initials", argv[0], &job, InitialsUtf8, InitialsGbk, 0);
}

/* pinyin_code(text, options [, max_len [, readings]]): the pinyin code
 * under the option bits 1 (whole syllables), 2 ("?" for no reading) and 4
 * (keep punctuation), cut to max_len bytes of the GBK code, in the reading
 * mode named. */
static void PinyinCode(sqlite3_context* context, int argc,
                       sqlite3_value** argv) {
  struct Job job = {0, QORVANE_NO_LIMIT, QORVANE_READINGS_LEGACY};
  if (AnyNull(argc, argv))
    return;
  if (!ReadInt32(context, "pinyin_code", "options", argv[1], &job.options))
    return;
  if (argc >= 3 &&
      !ReadInt32(context, "pinyin_code", "max_len", argv[2], &job.max_len))
    return;
  if (argc == 4 &&
      !ReadReadings(context, "pinyin_code", argv[3], &job.readings))
    return;
  Code(context, "pinyin_code", argv[0], &job, CodeUtf8, CodeGbk, 0);
}

/* pinyin_search_key(text): the key of a trigram index for the search,
 * every three initials that three consecutive characters may take (重庆人
 * gives "CQR ZQR"), so that an FTS5 trigram table over it finds every name
 * that a query of initials matches. */
static void PinyinSearchKey(sqlite3_context* context, int argc,
                            sqlite3_value** argv) {
  const struct Job job = {0, 0, 0};
  if (AnyNull(argc, argv))
    return;
  Code(context, "pinyin_search_key", argv[0], &job, SearchKeyUtf8,
       SearchKeyGbk, 1);
}

static void FreeQuery(void* query) { qorvane_query_free(query); }

/* The query argument of pinyin_match parsed, or NULL with a SQL error set
 * that names the byte the rule refuses. */
static qorvane_query* ParseQuery(sqlite3_context* context,
                                 sqlite3_value* value) {
  const char* text = (const char*)sqlite3_value_text(value);
  const size_t length = (size_t)sqlite3_value_bytes(value);
  size_t offset = 0;
  qorvane_query* query;
  char message[QORVANE_DB_MESSAGE_SIZE];

  if (text == NULL) {
    sqlite3_result_error_nomem(context);
    return NULL;
  }
  query = qorvane_query_new(text, length, &offset);
  if (query != NULL)
    return query;
  if (offset == SIZE_MAX) {
    sqlite3_result_error_nomem(context);
    return NULL;
  }
  qorvane_db_query_problem("pinyin_match", text, length, message,
                           sizeof message);
  sqlite3_result_error(context, message, -1);
  return NULL;
}

/* pinyin_match(text, query): whether a run of the text's characters is
 * spelled by the query, initials, whole syllables or both, by any reading
 * of each hanzi. The parsed query is kept as the argument's auxiliary data,
 * so a query that stays the same through a statement (a literal or a bound
 * parameter) is parsed once for all its rows. */
static void PinyinMatch(sqlite3_context* context, int argc,
                        sqlite3_value** argv) {
  const int is_blob = sqlite3_value_type(argv[0]) == SQLITE_BLOB;
  qorvane_query* query;
  int parsed_here = 0;
  const char* in;
  size_t length;
  int matched;

  if (AnyNull(argc, argv))
    return;
  query = sqlite3_get_auxdata(context, 1);
  if (query == NULL) {
    if ((query = ParseQuery(context, argv[1])) == NULL)
      return;
    parsed_here = 1;
  }
  in = is_blob ? (const char*)sqlite3_value_blob(argv[0])
               : (const char*)sqlite3_value_text(argv[0]);
  length = (size_t)sqlite3_value_bytes(argv[0]);
  if (in == NULL && length > 0)
    matched = QORVANE_OUT_OF_MEMORY;
  else
    matched = is_blob ? qorvane_match_gbk(in, length, query, 0, NULL, NULL)
                      : qorvane_match_utf8(in, length, query, 0, NULL, NULL);
  if (matched == QORVANE_OUT_OF_MEMORY)
    sqlite3_result_error_nomem(context);
  else if (matched < 0) {
    char message[QORVANE_DB_MESSAGE_SIZE];
    qorvane_db_library_failed("pinyin_match", matched, message, sizeof message);
    sqlite3_result_error(context, message, -1);
  }
  else
    sqlite3_result_int(context, matched);
  /* Last, since SQLite may free the query before this returns. */
  if (parsed_here)
    sqlite3_set_auxdata(context, 1, query, FreeQuery);
}

/* The entry point is the one symbol the module exports: the library builds
 * with hidden visibility. */
__attribute__((visibility("default"))) int
sqlite3_qorvanesqlite_init(sqlite3* db, char** error,
                           const sqlite3_api_routines* api) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc;
  (void)error;
  SQLITE_EXTENSION_INIT2(api);
  /* A fixed argument count lets SQLite refuse a wrong one when the
   * statement is prepared. */
  rc = sqlite3_create_function(db, "pinyin_initials", 1, flags, NULL,
                               PinyinInitials, NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_code", 2, flags, NULL, PinyinCode,
                                 NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_initials", 2, flags, NULL,
                                 PinyinInitials, NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_code", 3, flags, NULL, PinyinCode,
                                 NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_code", 4, flags, NULL, PinyinCode,
                                 NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_match", 2, flags, NULL,
                                 PinyinMatch, NULL, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "pinyin_search_key", 1, flags, NULL,
                                 PinyinSearchKey, NULL, NULL);
  return rc;
}
