/*
 * Codes a name through the C API: initials into a fixed buffer, full syllables into a buffer sized
 * by a first call, and a bad byte located by its offset.
 */
#include <qorvane/qorvane_c.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  const char* name = "中国";
  char code[64];
  ptrdiff_t length =
      qorvane_initials_utf8(name, strlen(name), code, sizeof code);
  /* A negative status, or a length of 64 or more that leaves no room for the terminator, ends the
     run. */
  if (length < 0 || (size_t)length >= sizeof code)
    return 1;
  printf("%s\n", code); /* ZG */

  /* As with snprintf: ask for the length, then code into a buffer that fits. */
  length = qorvane_code_utf8(name, strlen(name), QORVANE_FULL_SYLLABLE,
                             QORVANE_NO_LIMIT, NULL, 0);
  char* syllables = malloc((size_t)length + 1);
  qorvane_code_utf8(name, strlen(name), QORVANE_FULL_SYLLABLE, QORVANE_NO_LIMIT,
                    syllables, (size_t)length + 1);
  printf("%s\n", syllables); /* ZHONGGUO */
  free(syllables);

  const char bad[] = "中\xff国";
  if (qorvane_initials_utf8(bad, strlen(bad), code, sizeof code) ==
      QORVANE_INVALID_UTF8)
    printf("invalid UTF-8 at byte %td\n",
           qorvane_invalid_utf8_offset(bad, strlen(bad))); /* 3 */
  return 0;
}
