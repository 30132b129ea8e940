/* The pinyin code of Chinese text, for C and for any language that calls C.
 *
 * Each job comes in a GBK (code page 936) and a UTF-8 form. The caller
 * passes the text with its length (it may hold NUL bytes) and a buffer with
 * its size. Every function returns the length of the full result, not
 * counting a terminating NUL, and writes the result and a NUL only when both
 * fit (out_size greater than the length); otherwise it writes just a NUL
 * where out_size allows one, so a half-written character never reaches the
 * caller. Call with out = NULL and out_size = 0 to learn the size, then again
 * with a buffer of length + 1 bytes, as with snprintf.
 *
 * A negative return is an error: QORVANE_INVALID_UTF8 (see
 * qorvane_invalid_utf8_offset), QORVANE_OUT_OF_MEMORY,
 * QORVANE_INTERNAL_ERROR or, for the reading modes,
 * QORVANE_INVALID_ARGUMENT; the buffer then holds the empty string where
 * out_size allows. No function allocates memory that the caller must
 * free or lets an exception through, and all of them may be called from
 * many threads at once. Each thread keeps the memory that it coded a text
 * in for its next call (up to 32 MiB a buffer), and the last result that
 * did not fit the caller's buffer, whatever its size, with a copy of its
 * text: the call that follows with a buffer of the right size for the same
 * job and the same text hands that result over without coding the text
 * again, and any other call lets it go. Nothing of this shows but in speed
 * and in the memory of one text and its result. */
#ifndef QORVANE_QORVANE_C_H
#define QORVANE_QORVANE_C_H

#include <stddef.h>
#include <stdint.h>

#include <qorvane/Export.h>

#define QORVANE_C_API QORVANE_API

/* The calling convention of the C functions, written between the return
 * type and the name: __stdcall on 32-bit Windows, which 32-bit VBA's
 * Declare and .NET's DllImport call, exported under the plain names
 * (qorvane_initials_utf8, not qorvane_initials_utf8@16); elsewhere the
 * platform has one convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define QORVANE_CALL __stdcall
#else
#define QORVANE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Option bits of the pinyin code, combined with bitwise or. */
#define QORVANE_FULL_SYLLABLE 1 /* whole syllables, not initials */
#define QORVANE_MARK_UNKNOWN 2  /* "?" for a character without a reading */
#define QORVANE_KEEP_ALL 4      /* keep one-byte and full-width punctuation */

/* No limit on the length of a pinyin code. */
#define QORVANE_NO_LIMIT INT32_MAX

/* Errors, returned as negative lengths. */
#define QORVANE_INVALID_UTF8 (-1)
#define QORVANE_OUT_OF_MEMORY (-2)
#define QORVANE_INTERNAL_ERROR (-3) /* an error the library did not foresee */
#define QORVANE_INVALID_ARGUMENT (-4)

/* The initials code, as the window's "转换" gives it: 中国abc 123 gives
 * ZGabc 123. */
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_initials_gbk(const char* text, size_t length,
                                                          char* out, size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_initials_utf8(const char* text, size_t length,
                                                           char* out, size_t out_size);

/* The pinyin code under the option bits, cut to max_len bytes of the GBK
 * code (a negative options or a max_len of 0 or less gives the empty code).
 * In UTF-8, a character that code page 936 lacks counts as "?". */
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_code_gbk(const char* text, size_t length,
                                                      int32_t options, int32_t max_len,
                                                      char* out, size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_code_utf8(const char* text, size_t length,
                                                       int32_t options, int32_t max_len,
                                                       char* out, size_t out_size);

/* The offset of the first byte of text that does not begin a valid UTF-8
 * sequence, or -1 when text is valid UTF-8. */
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_invalid_utf8_offset(const char* text,
                                                                 size_t length);

/* Reading modes, as pinyincode --readings names them: the legacy code (each
 * character on its own), phrases, personal names, every reading. */
#define QORVANE_READINGS_LEGACY 0
#define QORVANE_READINGS_PHRASES 1
#define QORVANE_READINGS_NAMES 2
#define QORVANE_READINGS_ALL 3

/* The mode of a name, "legacy", "phrases", "names" or "all" (length bytes,
 * no NUL needed), or -1 for any other. */
QORVANE_C_API int QORVANE_CALL qorvane_readings_from_name(const char* name, size_t length);

/* A user's dictionary of phrases and readings, read by the phrase and
 * names modes before the built-in ones. */
typedef struct qorvane_dictionary qorvane_dictionary;

/* Parses a dictionary: a line per phrase, the phrase, a tab, its syllables
 * separated by spaces, with or without tones (zhong qing, zhong4 qing4 or
 * zhòng qìng; ü as ü, v or u:); "#" starts a comment. The text is GBK when
 * gbk is not 0, else UTF-8; a UTF-8 byte-order mark is skipped, and a
 * UTF-16 one makes line 1 bad. Returns a dictionary that the caller frees
 * with qorvane_dictionary_free, or NULL: then *error_line (when error_line
 * is not NULL) is the number of the first bad line, or 0 when memory ran
 * out. A phrase given twice takes its last line; unlike pinyincode and the
 * Python module, this interface does not say so. */
QORVANE_C_API qorvane_dictionary* QORVANE_CALL qorvane_dictionary_new(const char* text,
                                                                      size_t length,
                                                                      int gbk,
                                                                      size_t* error_line);
QORVANE_C_API void QORVANE_CALL qorvane_dictionary_free(qorvane_dictionary* dictionary);

/* The initials code and the pinyin code in a reading mode, with a user's
 * dictionary or NULL. An unknown mode gives QORVANE_INVALID_ARGUMENT, and
 * so does a dictionary with QORVANE_READINGS_LEGACY, which reads no phrases
 * (as pinyincode refuses --dictionary without --readings phrases, names or
 * all). */
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_initials_readings_gbk(
    const char* text, size_t length, int readings,
    const qorvane_dictionary* dictionary, char* out, size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_initials_readings_utf8(
    const char* text, size_t length, int readings,
    const qorvane_dictionary* dictionary, char* out, size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_code_readings_gbk(
    const char* text, size_t length, int32_t options, int32_t max_len,
    int readings, const qorvane_dictionary* dictionary, char* out,
    size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_code_readings_utf8(
    const char* text, size_t length, int32_t options, int32_t max_len,
    int readings, const qorvane_dictionary* dictionary, char* out,
    size_t out_size);

/* Search by pinyin, by the rule that <qorvane/Match.h> sets out: a query of
 * initials, whole syllables or both (bjky, beijingky, jky for 北京烤鸭, or
 * zhongg while it is typed), parsed once and matched against many texts. */
typedef struct qorvane_query qorvane_query;

/* Parses a query in UTF-8 of ASCII letters, digits, spaces, apostrophes
 * and hanzi (中g for 中国; length bytes, no NUL needed). Returns a query
 * that the caller frees with qorvane_query_free, or NULL: then
 * *error_offset (when error_offset is not NULL) is the offset of the first
 * byte that the rule refuses, or length when the query has more than 255
 * letters, digits and hanzi, or SIZE_MAX when memory ran out. */
QORVANE_C_API qorvane_query* QORVANE_CALL qorvane_query_new(const char* query,
                                                            size_t length,
                                                            size_t* error_offset);
QORVANE_C_API void QORVANE_CALL qorvane_query_free(qorvane_query* query);

/* A flag of qorvane_match_*: the run starts at the text's first character
 * that takes part, not anywhere. */
#define QORVANE_MATCH_AT_START 1

/* Returns 1 when query matches text, 0 when it does not; with begin or end
 * not NULL, the first match's characters [*begin, *end) (GBK characters,
 * or code points of UTF-8, an invalid byte counted as one). Without them it
 * only decides, which is faster. A NULL query or an unknown flag gives
 * QORVANE_INVALID_ARGUMENT. */
QORVANE_C_API int QORVANE_CALL qorvane_match_gbk(const char* text, size_t length,
                                                 const qorvane_query* query, int flags,
                                                 size_t* begin, size_t* end);
QORVANE_C_API int QORVANE_CALL qorvane_match_utf8(const char* text, size_t length,
                                                  const qorvane_query* query, int flags,
                                                  size_t* begin, size_t* end);

/* The key of a trigram index for the search, into the caller's buffer as
 * the codes go (see SearchKeyGbk in <qorvane/Match.h>): every three
 * letters that three consecutive characters may take as initials, upper
 * case, space-separated (重庆人 gives "CQR ZQR"). An index over it finds
 * every text that a query of initials alone, of three letters or more,
 * matches; qorvane_match_* then checks each. Invalid UTF-8 is no error
 * here: an invalid byte breaks a run, as in the search. */
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_search_key_gbk(const char* text, size_t length,
                                                            char* out, size_t out_size);
QORVANE_C_API ptrdiff_t QORVANE_CALL qorvane_search_key_utf8(const char* text,
                                                             size_t length, char* out,
                                                             size_t out_size);

/* The library's version, "1.0.0" say. */
QORVANE_C_API const char* QORVANE_CALL qorvane_version(void);

#ifdef __cplusplus
}
#endif

#endif
