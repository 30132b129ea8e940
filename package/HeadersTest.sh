#!/usr/bin/env bash
# Each public header compiles on its own, strictly, for the compilers a
# user may have here: as C++17 under GCC, Clang and MinGW-w64 (which sees
# the DLL's dllimport), and the C interface's headers as C99 as well.
# Usage: HeadersTest.sh SOURCE_DIR
set -uo pipefail
include=$1/include
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
flags=(-Wall -Wextra -pedantic -Werror -fsyntax-only -I "$include")

compile() { # compile COMPILER LANGUAGE STANDARD HEADER
  local compiler=$1 language=$2 standard=$3 header=$4
  # A declaration after it: C wants one in every translation unit.
  printf '#include <qorvane/%s>\nint qorvane_header_test;\n' "$header" >"$work/use"
  if ! "$compiler" -x "$language" -std="$standard" "${flags[@]}" "$work/use" 2>"$work/log"; then
    echo "FAILED: $header as $language ($standard) under $compiler"
    cat "$work/log"
    failures=$((failures + 1))
  fi
}

compilers=(g++ clang++)
command -v x86_64-w64-mingw32-g++-posix >/dev/null && compilers+=(x86_64-w64-mingw32-g++-posix)
for path in "$include"/qorvane/*.h; do
  header=${path##*/}
  for compiler in "${compilers[@]}"; do
    compile "$compiler" c++ c++17 "$header"
  done
done
for header in qorvane_c.h Export.h; do
  for compiler in gcc clang; do
    compile "$compiler" c c99 "$header"
  done
  command -v x86_64-w64-mingw32-gcc-posix >/dev/null &&
    compile x86_64-w64-mingw32-gcc-posix c c99 "$header"
done
[ "$failures" -eq 0 ] && echo "ok: every header under ${compilers[*]}"
exit "$failures"
