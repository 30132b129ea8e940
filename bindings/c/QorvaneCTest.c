/* The C interface, called from C: results, the snprintf-like buffer
 * contract, invalid UTF-8, NUL bytes inside the text, and many threads. */
#include <qorvane/qorvane_c.h>

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int passed, failed;

#define CHECK(condition, ...)                                                  \
  do {                                                                         \
    if (condition) {                                                           \
      ++passed;                                                                \
    } else {                                                                   \
      ++failed;                                                                \
      printf("%s:%d: failed: %s: ", __FILE__, __LINE__, #condition);           \
      printf(__VA_ARGS__);                                                     \
      printf("\n");                                                            \
    }                                                                          \
  } while (0)

enum Job { INITIALS_GBK, INITIALS_UTF8, CODE_GBK, CODE_UTF8 };

static ptrdiff_t Run(enum Job job, const char* text, size_t length,
                     int32_t options, int32_t max_len, char* out,
                     size_t out_size) {
  switch (job) {
  case INITIALS_GBK:
    return qorvane_initials_gbk(text, length, out, out_size);
  case INITIALS_UTF8:
    return qorvane_initials_utf8(text, length, out, out_size);
  case CODE_GBK:
    return qorvane_code_gbk(text, length, options, max_len, out, out_size);
  case CODE_UTF8:
    return qorvane_code_utf8(text, length, options, max_len, out, out_size);
  }
  return -100;
}

/* Lengths are given, so that a case may hold NUL bytes. */
struct Case {
  enum Job job;
  const char* text;
  size_t length;
  int32_t options;
  int32_t max_len;
  const char* code;
  size_t code_length;
};

#define TEXT(s) s, sizeof(s) - 1
/* clang-format off */
static const struct Case kCases[] = {
    /* 中国abc 123 in UTF-8 and in GBK */
    {INITIALS_UTF8, TEXT("\xE4\xB8\xAD\xE5\x9B\xBD" "abc 123"), 0, 0, TEXT("ZGabc 123")},
    {INITIALS_GBK, TEXT("\xD6\xD0\xB9\xFA" "abc 123"), 0, 0, TEXT("ZGabc 123")},
    /* 中国 as whole syllables, and cut to 3 bytes */
    {CODE_UTF8, TEXT("\xE4\xB8\xAD\xE5\x9B\xBD"), QORVANE_FULL_SYLLABLE, QORVANE_NO_LIMIT, TEXT("ZHONGGUO")},
    {CODE_GBK, TEXT("\xD6\xD0\xB9\xFA"), QORVANE_FULL_SYLLABLE, QORVANE_NO_LIMIT, TEXT("ZHONGGUO")},
    {CODE_UTF8, TEXT("\xE4\xB8\xAD\xE5\x9B\xBD"), QORVANE_FULL_SYLLABLE, 3, TEXT("ZHO")},
    {CODE_GBK, TEXT("\xD6\xD0\xB9\xFA" "abc"), 0, QORVANE_NO_LIMIT, TEXT("ZGABC")},
    /* 你好，世界。 with every option */
    {CODE_UTF8, TEXT("\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82"), 7, QORVANE_NO_LIMIT, TEXT("NIHAO,SHIJIE?")},
    /* a negative option or a limit of 0 gives nothing */
    {CODE_GBK, TEXT("\xD6\xD0\xB9\xFA"), -1, QORVANE_NO_LIMIT, TEXT("")},
    {CODE_UTF8, TEXT("\xE4\xB8\xAD\xE5\x9B\xBD"), 0, 0, TEXT("")},
    /* 中😀国: the emoji, outside code page 936, counts as "?" */
    {INITIALS_UTF8, TEXT("\xE4\xB8\xAD\xF0\x9F\x98\x80\xE5\x9B\xBD"), 0, 0, TEXT("Z?G")},
    {CODE_UTF8, TEXT("\xE4\xB8\xAD\xF0\x9F\x98\x80\xE5\x9B\xBD"), QORVANE_KEEP_ALL, QORVANE_NO_LIMIT, TEXT("Z?G")},
    /* NUL bytes inside the text are characters like any other */
    {INITIALS_GBK, TEXT("\xD6\xD0\0\xB9\xFA"), 0, 0, TEXT("Z\0G")},
    {INITIALS_UTF8, TEXT("\xE4\xB8\xAD\0\xE5\x9B\xBD\0"), 0, 0, TEXT("Z\0G\0")},
    {CODE_GBK, TEXT("\xD6\xD0\0\xB9\xFA"), 0, QORVANE_NO_LIMIT, TEXT("ZG")},
    {CODE_UTF8, TEXT("\0\xE4\xB8\xAD\0\xE5\x9B\xBD"), QORVANE_FULL_SYLLABLE, QORVANE_NO_LIMIT, TEXT("ZHONGGUO")},
    /* the empty text */
    {INITIALS_UTF8, "", 0, 0, 0, TEXT("")},
    {CODE_GBK, NULL, 0, 0, QORVANE_NO_LIMIT, TEXT("")},
};
/* clang-format on */
#define CASE_COUNT (sizeof kCases / sizeof kCases[0])

static void TestCases(void) {
  for (size_t i = 0; i < CASE_COUNT; ++i) {
    const struct Case* c = &kCases[i];
    char out[64];
    memset(out, 'x', sizeof out);
    const ptrdiff_t length = Run(c->job, c->text, c->length, c->options,
                                 c->max_len, out, sizeof out);
    CHECK(length == (ptrdiff_t)c->code_length &&
              memcmp(out, c->code, c->code_length) == 0 &&
              out[c->code_length] == '\0',
          "case %zu: length %td, \"%.*s\", want \"%s\"", i, length,
          length > 0 ? (int)length : 0, out, c->code);
  }
}

/* The snprintf contract for each job: the size alone from a NULL buffer of
 * size 0, nothing but a NUL in a buffer short by one, the whole result in
 * one of length + 1 bytes, and nothing written past out_size. */
static void TestBufferSizes(void) {
  for (size_t i = 0; i < CASE_COUNT; ++i) {
    const struct Case* c = &kCases[i];
    const ptrdiff_t need =
        Run(c->job, c->text, c->length, c->options, c->max_len, NULL, 0);
    CHECK(need == (ptrdiff_t)c->code_length,
          "case %zu: NULL buffer of size 0 gave %td", i, need);
    if (need <= 0)
      continue;

    char out[64];
    memset(out, 'x', sizeof out);
    ptrdiff_t length = Run(c->job, c->text, c->length, c->options, c->max_len,
                           out, (size_t)need);
    CHECK(length == need && out[0] == '\0' && out[1] == 'x' && out[need] == 'x',
          "case %zu: a buffer short by one gave %td, \"%.*s\"", i, length,
          (int)need, out);

    memset(out, 'x', sizeof out);
    length = Run(c->job, c->text, c->length, c->options, c->max_len, out, 1);
    CHECK(length == need && out[0] == '\0' && out[1] == 'x',
          "case %zu: a buffer of 1 byte gave %td", i, length);

    memset(out, 'x', sizeof out);
    length = Run(c->job, c->text, c->length, c->options, c->max_len, out,
                 (size_t)need + 1);
    CHECK(length == need && memcmp(out, c->code, c->code_length) == 0 &&
              out[need] == '\0' && out[need + 1] == 'x',
          "case %zu: a buffer of length + 1 gave %td", i, length);
  }
}

/* Invalid UTF-8 is an error whatever the buffer, the output is left an
 * empty string, and the offset of the first bad byte is told. */
static void TestInvalidUtf8(void) {
  static const struct {
    const char* text;
    size_t length;
    ptrdiff_t offset;
  } kInvalid[] = {
      {TEXT("\xE4\xB8\xAD\xFF\xE5\x9B\xBD"), 3}, /* a byte 0xFF after 中 */
      {TEXT("\xE4\xB8\xAD\xE5\x9B"), 3},         /* 国 cut short at the end */
      {TEXT("ab\0\x80"), 3},                     /* a lone trail after a NUL */
      {TEXT("\xC0\x80"), 0},                     /* an overlong NUL */
      {TEXT("a\xED\xA0\x80"), 1},                /* a surrogate */
      {TEXT("\xF4\x90\x80\x80"), 0},             /* above U+10FFFF */
  };
  for (size_t i = 0; i < sizeof kInvalid / sizeof kInvalid[0]; ++i) {
    const char* text = kInvalid[i].text;
    const size_t length = kInvalid[i].length;
    CHECK(qorvane_invalid_utf8_offset(text, length) == kInvalid[i].offset,
          "invalid %zu: offset %td, want %td", i,
          qorvane_invalid_utf8_offset(text, length), kInvalid[i].offset);
    char out[16];
    memset(out, 'x', sizeof out);
    CHECK(qorvane_initials_utf8(text, length, out, sizeof out) ==
                  QORVANE_INVALID_UTF8 &&
              out[0] == '\0',
          "invalid %zu: initials", i);
    memset(out, 'x', sizeof out);
    CHECK(qorvane_code_utf8(text, length, 0, QORVANE_NO_LIMIT, out,
                            sizeof out) == QORVANE_INVALID_UTF8 &&
              out[0] == '\0',
          "invalid %zu: code", i);
    CHECK(qorvane_code_utf8(text, length, 0, QORVANE_NO_LIMIT, NULL, 0) ==
              QORVANE_INVALID_UTF8,
          "invalid %zu: code into a NULL buffer", i);
  }
  CHECK(qorvane_invalid_utf8_offset(TEXT("\xE4\xB8\xAD\0")) == -1,
        "valid UTF-8 has no bad byte");
  CHECK(qorvane_invalid_utf8_offset(NULL, 0) == -1, "nor has the empty text");
}

/* Every job of the table, over and over, from many threads at once. */
enum { kThreads = 8, kRounds = 2000 };

static void* CodeAll(void* mismatches) {
  char out[64];
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < CASE_COUNT; ++i) {
      const struct Case* c = &kCases[i];
      const ptrdiff_t length = Run(c->job, c->text, c->length, c->options,
                                   c->max_len, out, sizeof out);
      if (length != (ptrdiff_t)c->code_length ||
          memcmp(out, c->code, c->code_length) != 0)
        ++*(int*)mismatches;
    }
  }
  return NULL;
}

static void TestThreads(void) {
  pthread_t threads[kThreads];
  int mismatches[kThreads] = {0};
  for (int t = 0; t < kThreads; ++t)
    CHECK(pthread_create(&threads[t], NULL, CodeAll, &mismatches[t]) == 0,
          "thread %d", t);
  for (int t = 0; t < kThreads; ++t) {
    pthread_join(threads[t], NULL);
    CHECK(mismatches[t] == 0, "thread %d: %d wrong results", t, mismatches[t]);
  }
}

/* The reading modes, and a user's dictionary that comes before the
 * built-in phrases; a bad dictionary line is named by its number. */
static void TestReadings(void) {
  static const struct {
    int readings;
    const char* text;
    const char* code;
  } kModes[] = {
      {QORVANE_READINGS_LEGACY, "重庆银行", "ZQYX"},
      {QORVANE_READINGS_PHRASES, "重庆银行", "CQYH"},
      {QORVANE_READINGS_NAMES, "单雄信", "SXX"},
      {QORVANE_READINGS_ALL, "重庆", "ZQ,CQ"},
  };
  char out[64];
  size_t i, bad_line = 99;
  qorvane_dictionary* dictionary;
  for (i = 0; i < sizeof kModes / sizeof kModes[0]; ++i) {
    const ptrdiff_t length = qorvane_initials_readings_utf8(
        kModes[i].text, strlen(kModes[i].text), kModes[i].readings, NULL, out,
        sizeof out);
    CHECK(length == (ptrdiff_t)strlen(kModes[i].code) &&
              strcmp(out, kModes[i].code) == 0,
          "mode %d: %s gives \"%s\" (%d)", kModes[i].readings, kModes[i].text,
          out, (int)length);
  }
  CHECK(qorvane_code_readings_gbk("\xD6\xD8\xC7\xEC", 4, QORVANE_FULL_SYLLABLE,
                                  QORVANE_NO_LIMIT, QORVANE_READINGS_PHRASES,
                                  NULL, out, sizeof out) == 9 &&
            strcmp(out, "CHONGQING") == 0,
        "重庆 in GBK, whole syllables, gives \"%s\"", out);
  CHECK(qorvane_readings_from_name("names", 5) == QORVANE_READINGS_NAMES &&
            qorvane_readings_from_name("name", 4) == -1,
        "modes by name");
  CHECK(qorvane_initials_readings_utf8("a", 1, 7, NULL, out, sizeof out) ==
                QORVANE_INVALID_ARGUMENT &&
            out[0] == '\0',
        "an unknown mode is refused");

  dictionary = qorvane_dictionary_new("长大\tzhang da\n",
                                      strlen("长大\tzhang da\n"), 0, NULL);
  CHECK(dictionary != NULL, "a good dictionary parses");
  CHECK(qorvane_initials_readings_utf8("长大", 6, QORVANE_READINGS_PHRASES,
                                       dictionary, out, sizeof out) == 2 &&
            strcmp(out, "ZD") == 0,
        "the user's reading comes first: \"%s\"", out);
  /* The legacy code reads no phrases: a dictionary there is refused by
   * every job rather than left unread. */
  for (i = 0; i < 4; ++i) {
    ptrdiff_t length = 0;
    memset(out, 'x', sizeof out);
    switch (i) {
    case 0:
      length = qorvane_initials_readings_utf8("长大", 6, QORVANE_READINGS_LEGACY,
                                              dictionary, out, sizeof out);
      break;
    case 1:
      length = qorvane_initials_readings_gbk("\xB3\xA4\xB4\xF3", 4,
                                             QORVANE_READINGS_LEGACY,
                                             dictionary, out, sizeof out);
      break;
    case 2:
      length = qorvane_code_readings_utf8("长大", 6, 0, QORVANE_NO_LIMIT,
                                          QORVANE_READINGS_LEGACY, dictionary,
                                          out, sizeof out);
      break;
    case 3:
      length = qorvane_code_readings_gbk("\xB3\xA4\xB4\xF3", 4, 0,
                                         QORVANE_NO_LIMIT,
                                         QORVANE_READINGS_LEGACY, dictionary,
                                         out, sizeof out);
      break;
    }
    CHECK(length == QORVANE_INVALID_ARGUMENT && out[0] == '\0',
          "job %d: a dictionary with the legacy code gave %d", (int)i,
          (int)length);
  }
  qorvane_dictionary_free(dictionary);
  qorvane_dictionary_free(NULL);

  dictionary = qorvane_dictionary_new(
      "# ok\n长大\tzhang\n", strlen("# ok\n长大\tzhang\n"), 0, &bad_line);
  CHECK(dictionary == NULL && bad_line == 2, "bad line %d", (int)bad_line);
}

/* A size query and the call after it: the result kept from the first is
 * handed over only for the same job on the same bytes, so a text changed
 * in place, other options or another dictionary (which may take the freed
 * one's memory) give their own code. */
static void TestKeptResults(void) {
  static char text[3 * 4000 + 1], out[4 * 4000 + 1];
  const char* dictionary_text = "中国\tzhong hua\n";
  qorvane_dictionary* dictionary;
  ptrdiff_t need, length;
  int i;
  for (i = 0; i < 4000; ++i)
    memcpy(text + 3 * i, i % 2 ? "国" : "中", 3);
  need = qorvane_code_utf8(text, 3 * 4000, QORVANE_FULL_SYLLABLE,
                           QORVANE_NO_LIMIT, NULL, 0);
  length = qorvane_code_utf8(text, 3 * 4000, QORVANE_FULL_SYLLABLE,
                             QORVANE_NO_LIMIT, out, sizeof out);
  CHECK(need == 4000 / 2 * 8 && length == need &&
            memcmp(out, "ZHONGGUO", 8) == 0 && out[length] == '\0',
        "the size, then the code: %d, %d", (int)need, (int)length);
  /* The same bytes changed in place after a size query. */
  need = qorvane_initials_utf8(text, 3 * 4000, NULL, 0);
  memcpy(text, "国", 3);
  length = qorvane_initials_utf8(text, 3 * 4000, out, sizeof out);
  CHECK(need == 4000 && length == 4000 && out[0] == 'G' && out[1] == 'G',
        "a text changed in place: %.4s", out);
  /* Other options, then another mode, on the same text. */
  need = qorvane_code_utf8(text, 3 * 4000, QORVANE_FULL_SYLLABLE,
                           QORVANE_NO_LIMIT, NULL, 0);
  length = qorvane_code_utf8(text, 3 * 4000, 0, QORVANE_NO_LIMIT, out,
                             sizeof out);
  CHECK(length == 4000 && out[0] == 'G', "other options: %d", (int)length);
  need = qorvane_initials_readings_utf8("中国", 6, QORVANE_READINGS_PHRASES,
                                        NULL, NULL, 0);
  length = qorvane_initials_readings_utf8("中国", 6, QORVANE_READINGS_ALL,
                                          NULL, out, sizeof out);
  CHECK(need == 2 && length == 2 && strcmp(out, "ZG") == 0,
        "another mode: \"%s\"", out);
  /* A dictionary freed between the size query and the call. */
  dictionary = qorvane_dictionary_new(dictionary_text, strlen(dictionary_text),
                                      0, NULL);
  need = qorvane_code_readings_utf8("中国", 6, QORVANE_FULL_SYLLABLE,
                                    QORVANE_NO_LIMIT, QORVANE_READINGS_PHRASES,
                                    dictionary, NULL, 0);
  qorvane_dictionary_free(dictionary);
  dictionary_text = "中国\tzhong guo\n";
  dictionary = qorvane_dictionary_new(dictionary_text, strlen(dictionary_text),
                                      0, NULL);
  length = qorvane_code_readings_utf8("中国", 6, QORVANE_FULL_SYLLABLE,
                                      QORVANE_NO_LIMIT,
                                      QORVANE_READINGS_PHRASES, dictionary,
                                      out, sizeof out);
  CHECK(dictionary != NULL && need == 8 && length == 8 &&
            strcmp(out, "ZHONGGUO") == 0,
        "another dictionary: %d, \"%s\"", (int)need, out);
  qorvane_dictionary_free(dictionary);
}

/* Search by pinyin: 北京烤鸭 and 重庆 in UTF-8 and GBK. */
#define BEIJING_UTF8 "\xE5\x8C\x97\xE4\xBA\xAC\xE7\x83\xA4\xE9\xB8\xAD"
#define BEIJING_GBK "\xB1\xB1\xBE\xA9\xBF\xBE\xD1\xBC"

static const struct MatchCase {
  int gbk;
  const char* text;
  size_t length;
  const char* query;
  int flags;
  int result;
  size_t begin, end;
} kMatchCases[] = {
    {0, TEXT(BEIJING_UTF8), "bjky", 0, 1, 0, 4},
    {1, TEXT(BEIJING_GBK), "bjky", 0, 1, 0, 4},
    {0, TEXT(BEIJING_UTF8), "jingkaoy", 0, 1, 1, 4},
    {1, TEXT(BEIJING_GBK), "jky", QORVANE_MATCH_AT_START, 0, 0, 0},
    {0, TEXT("\xE9\x87\x8D\xE5\xBA\x86"), "cq", 0, 1, 0, 2},
    {0, TEXT("\xE9\x87\x8D\xE5\xBA\x86"), "zhongq", 0, 1, 0, 2},
    {0, TEXT("a\0" BEIJING_UTF8), "BJ", 0, 1, 2, 4},
    {0, TEXT(BEIJING_UTF8), "bjkx", 0, 0, 0, 0},
};

static void* MatchAll(void* mismatches) {
  qorvane_query* query = qorvane_query_new("bjky", 4, NULL);
  for (int i = 0; i < 2000; ++i)
    if (qorvane_match_utf8(BEIJING_UTF8, 12, query, 0, NULL, NULL) != 1)
      ++*(int*)mismatches;
  qorvane_query_free(query);
  return NULL;
}

static void TestMatch(void) {
  /* Threads race to the first use of the table of readings. */
  pthread_t threads[4];
  int mismatches[4] = {0};
  for (int t = 0; t < 4; ++t)
    CHECK(pthread_create(&threads[t], NULL, MatchAll, &mismatches[t]) == 0,
          "thread %d", t);
  for (int t = 0; t < 4; ++t) {
    pthread_join(threads[t], NULL);
    CHECK(mismatches[t] == 0, "thread %d: %d wrong", t, mismatches[t]);
  }
  for (size_t i = 0; i < sizeof kMatchCases / sizeof kMatchCases[0]; ++i) {
    const struct MatchCase* c = &kMatchCases[i];
    qorvane_query* query = qorvane_query_new(c->query, strlen(c->query), NULL);
    size_t begin = 99, end = 99;
    const int result =
        c->gbk ? qorvane_match_gbk(c->text, c->length, query, c->flags, &begin,
                                   &end)
               : qorvane_match_utf8(c->text, c->length, query, c->flags,
                                    &begin, &end);
    const int decided =
        c->gbk ? qorvane_match_gbk(c->text, c->length, query, c->flags, NULL,
                                   NULL)
               : qorvane_match_utf8(c->text, c->length, query, c->flags, NULL,
                                    NULL);
    CHECK(result == c->result && decided == c->result &&
              (result == 0 || (begin == c->begin && end == c->end)),
          "case %d: %d %d [%d, %d)", (int)i, result, decided, (int)begin,
          (int)end);
    qorvane_query_free(query);
  }
  size_t offset = 0;
  CHECK(qorvane_query_new("bj-ky", 5, &offset) == NULL && offset == 2,
        "a hyphen is refused at %d", (int)offset);
  char long_query[300];
  memset(long_query, 'a', sizeof long_query);
  CHECK(qorvane_query_new(long_query, sizeof long_query, &offset) == NULL &&
            offset == sizeof long_query,
        "300 letters are refused at %d", (int)offset);
  qorvane_query* query = qorvane_query_new(NULL, 0, NULL);
  CHECK(query != NULL &&
            qorvane_match_utf8(NULL, 0, query, 0, NULL, NULL) == 1,
        "the empty query matches the empty text");
  CHECK(qorvane_match_utf8("a", 1, NULL, 0, NULL, NULL) ==
                QORVANE_INVALID_ARGUMENT &&
            qorvane_match_utf8("a", 1, query, 2, NULL, NULL) ==
                QORVANE_INVALID_ARGUMENT,
        "no query, or an unknown flag");
  qorvane_query_free(query);
  qorvane_query_free(NULL);

  /* 重庆人: 重 is C or Z */
  char key[16];
  CHECK(qorvane_search_key_utf8("\xE9\x87\x8D\xE5\xBA\x86\xE4\xBA\xBA", 9,
                                key, sizeof key) == 7 &&
            strcmp(key, "CQR ZQR") == 0,
        "key \"%s\"", key);
  CHECK(qorvane_search_key_gbk("\xD6\xD8\xC7\xEC\xC8\xCB", 6, NULL, 0) == 7,
        "the key's length alone");
}

/* Past the memory a thread keeps (32 MiB a buffer): 8,000,000 x 中 in whole
 * syllables is a result of 40,000,000 bytes, which the size query then the
 * call must hand over whole; and after the size of a 36 MB text is asked,
 * the empty text must get its own empty code, not that text's. */
static void TestLongTexts(void) {
  const size_t count = 12000000;
  char* text = malloc(count * 3);
  char* out;
  ptrdiff_t need, length;
  char small[8] = "stale";
  size_t i, bad = 0;
  CHECK(text != NULL, "memory for the long text");
  if (text == NULL)
    return;
  for (i = 0; i < count; ++i)
    memcpy(text + 3 * i, "\xE4\xB8\xAD", 3);
  need = qorvane_code_utf8(text, 8000000 * 3, QORVANE_FULL_SYLLABLE,
                           QORVANE_NO_LIMIT, NULL, 0);
  out = malloc(40000001);
  length = out ? qorvane_code_utf8(text, 8000000 * 3, QORVANE_FULL_SYLLABLE,
                                   QORVANE_NO_LIMIT, out, 40000001)
               : -1;
  for (i = 0; out && length == 40000000 && i < 40000000; i += 5)
    bad += memcmp(out + i, "ZHONG", 5) != 0;
  CHECK(need == 40000000 && length == 40000000 && bad == 0 && out[length] == 0,
        "40,000,000 bytes: size %lld, call %lld, %lu bad syllables",
        (long long)need, (long long)length, (unsigned long)bad);
  free(out);

  need = qorvane_initials_utf8(text, count * 3, NULL, 0);
  length = qorvane_initials_utf8("", 0, small, sizeof small);
  CHECK(need == 12000000 && length == 0 && small[0] == '\0',
        "after the size of 36 MB, the empty text: %lld, \"%s\"",
        (long long)length, small);
  free(text);
}

int main(void) {
  /* The threads first, so that they also race to the first use of the
   * code page tables. */
  TestThreads();
  TestCases();
  TestBufferSizes();
  TestInvalidUtf8();
  TestReadings();
  TestKeptResults();
  TestMatch();
  TestLongTexts();
  CHECK(strcmp(qorvane_version(), QORVANE_EXPECTED_VERSION) == 0,
        "version \"%s\"", qorvane_version());
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
