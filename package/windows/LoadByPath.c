/* Loads qorvane.dll by its full path, as VBA's Declare ... Lib "C:\...\qorvane.dll"
 * and .NET's NativeLibrary.Load do, from a program in another folder, and
 * codes a text in the phrase mode, whose tables are in qorvane_phrases.dll
 * beside it. Prints the code, or what failed with its error number.
 * Usage: load_by_path FULL_PATH_OF_QORVANE_DLL */
#include <qorvane/qorvane_c.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

typedef ptrdiff_t(QORVANE_CALL* initials_readings_utf8)(
    const char*, size_t, int, const qorvane_dictionary*, char*, size_t);

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    fprintf(stderr, "usage: load_by_path FULL_PATH_OF_QORVANE_DLL\n");
    return 2;
  }
  HMODULE library = LoadLibraryW(argv[1]);
  if (!library) {
    printf("LoadLibrary failed with error %lu\n", GetLastError());
    return 1;
  }
  initials_readings_utf8 code = (initials_readings_utf8)(void (*)(void))
      GetProcAddress(library, "qorvane_initials_readings_utf8");
  if (!code) {
    printf("GetProcAddress failed with error %lu\n", GetLastError());
    return 1;
  }
  /* 银行 is YX character by character, YH as a phrase. */
  const char text[] = "\xe9\x93\xb6\xe8\xa1\x8c";
  char out[16];
  ptrdiff_t length = code(text, strlen(text), QORVANE_READINGS_PHRASES, NULL,
                          out, sizeof out);
  if (length < 0) {
    printf("error %td\n", length);
    return 1;
  }
  printf("%s\n", out);
  return 0;
}
