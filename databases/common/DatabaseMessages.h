/* What the three database extensions share: their messages, made once
 * over the core's request, so that SQLite, PostgreSQL and MariaDB word
 * every refusal alike and name a bad character by the same position (from
 * 1, see <qorvane/Request.h>). Each writes "function(): message" into out
 * (out_size bytes, cut with a NUL where it must be) for the extension to
 * raise in its host's own way (a NULL function leaves out the prefix, for
 * a host that names the function itself). C, for the extensions are C. */
#ifndef QORVANE_DATABASE_MESSAGES_H
#define QORVANE_DATABASE_MESSAGES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The room a message needs. */
enum { QORVANE_DB_MESSAGE_SIZE = 256 };

/* "readings must be 'legacy', 'phrases', 'names' or 'all'". */
void qorvane_db_unknown_readings(const char* function, char* out,
                                 size_t out_size);

/* "the text is not valid UTF-8 at byte N", N from 1, and the host's hint
 * (NULL for none) after a semicolon. */
void qorvane_db_invalid_utf8(const char* function, const char* text,
                             size_t length, const char* hint, char* out,
                             size_t out_size);

/* Why the query is refused ("character 3 of the query, '-', is no ASCII
 * letter, digit, space or apostrophe"). Returns 0 when the query parses,
 * else 1 with the message written. */
int qorvane_db_query_problem(const char* function, const char* query,
                             size_t length, char* out, size_t out_size);

/* An error of the library that no argument explains: out of memory is the
 * host's own; anything else "the library failed (error N)". */
void qorvane_db_library_failed(const char* function, long long error,
                               char* out, size_t out_size);

#ifdef __cplusplus
}
#endif

#endif
