#!/usr/bin/env bash
# The zip for Windows users, as one gets it: made by CPack from the build,
# unpacked, its programs run under Wine with nothing but what the zip holds,
# and the C example built against the zip's headers and import library.
# Usage: WindowsZipTest.sh BUILD_DIR EMULATOR
set -uo pipefail
build=$1
emulator=$2
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../testing/Check.sh"

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/out/*.zip)
(cd "$work" && cmake -E tar xf "$zip")
root=$(ls -d "$work"/qorvane-*/)
for file in bin/pinyincode.exe bin/qorvane-pinyin.exe bin/qorvane.dll bin/qorvane_phrases.dll \
    lib/libqorvane.dll.a lib/libqorvane.a include/qorvane/qorvane_c.h \
    include/qorvane/PinyinCode.h examples/initials.c LICENSE README-windows.txt; do
  check "the zip holds $file" [ -f "$root/$file" ]
done

# Only Windows' own DLLs and the zip's: no runtime of the compiler.
imports() { # imports FILE...: the DLLs they import, on one line
  for f in "$@"; do
    x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\tDLL Name: //p'; done | sort -u | tr '\n' ' '
}
imports=$(imports "$root"/bin/pinyincode.exe "$root"/bin/*.dll)
check "imports only KERNEL32, msvcrt, SHELL32 and the zip's DLLs ($imports)" \
  [ "$imports" = "KERNEL32.dll SHELL32.dll msvcrt.dll qorvane_phrases.dll " ]
# The window is one program with the library inside it.
imports=$(imports "$root"/bin/qorvane-pinyin.exe)
check "the window imports only Windows' own DLLs ($imports)" \
  [ "$imports" = "COMCTL32.dll GDI32.dll KERNEL32.dll USER32.dll msvcrt.dll " ]
exports=$(x86_64-w64-mingw32-objdump -p "$root/bin/qorvane.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p')
check "qorvane.dll exports the C interface" grep -qx qorvane_initials_utf8 <<<"$exports"
check "and nothing but namespace qorvane besides" \
  [ -z "$(grep -v -E '^(qorvane_|_ZN7qorvane)' <<<"$exports")" ]

check "pinyincode.exe from the zip" [ "$("$emulator" "$root/bin/pinyincode.exe" 中国)" = ZG ]

# The example beside the DLLs, as a user would put it.
x86_64-w64-mingw32-gcc-posix -std=c99 -Wall -Werror -I "$root/include" \
  "$root/examples/initials.c" "$root/lib/libqorvane.dll.a" -o "$root/bin/initials.exe" ||
  failures=$((failures + 1))
output=$("$emulator" "$root/bin/initials.exe" | tr -d '\r')
check "the C example calls the DLL" \
  [ "$output" = "$(printf 'ZG\nZHONGGUO\ninvalid UTF-8 at byte 3')" ]

exit "$failures"
