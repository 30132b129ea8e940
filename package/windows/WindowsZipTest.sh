#!/usr/bin/env bash
# The zip for Windows users, as one gets it: made by CPack from the build,
# unpacked, its programs run under Wine with nothing but what the zip holds,
# its read-me in Chinese and English with CR LF, version information in
# each program and DLL, and the C example built against the zip's headers,
# with the import library and with the static one.
# Usage: WindowsZipTest.sh BUILD_DIR EMULATOR WITH_X86 WITH_WEB_PAGE
#   (WITH_*: 1 when the build was given the 32-bit DLLs or the web page)
set -uo pipefail
build=$1
emulator=$2
with_x86=${3:-0}
with_web=${4:-0}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../testing/Check.sh"

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/out/*.zip)
(cd "$work" && cmake -E tar xf "$zip")
root=$(ls -d "$work"/qorvane-*/)
version=$(basename "$root" | sed 's/^qorvane-//; s/-windows.*//')
top=(qorvane-pinyin.exe pinyincode.cmd Qorvane.bas LICENSE README-windows.txt)
[ "$with_web" = 1 ] && top+=(qorvane.html)
for file in "${top[@]}" bin/pinyincode.exe bin/qorvane.dll bin/qorvane_phrases.dll \
    lib/libqorvane.dll.a lib/libqorvane.a lib/libqorvane_phrases.dll.a \
    include/qorvane/qorvane_c.h include/qorvane/PinyinCode.h examples/initials.c; do
  check "the zip holds $file" [ -f "$root/$file" ]
done
if [ "$with_x86" = 1 ]; then
  for file in x86/qorvane.dll x86/qorvane_phrases.dll; do
    check "the zip holds $file" [ -f "$root/$file" ]
  done
  check "x86\\qorvane.dll is a 32-bit DLL" \
    grep -q 'file format pei-i386' <(x86_64-w64-mingw32-objdump -p "$root/x86/qorvane.dll")
else
  echo "note: built without QORVANE_WINDOWS_X86_DIR, the zip has no x86\\"
fi
[ "$with_web" = 1 ] || echo "note: built without QORVANE_WEB_PAGE, the zip has no qorvane.html"

# What a user opens first is at the top, and no more than that.
shown=$(cd "$root" && ls -p | tr '\n' ' ')
check "the top of the zip: the window, the launcher, the module, the read-me ($shown)" \
  [ -z "$(cd "$root" && ls -p | grep -v -x -E 'bin/|x86/|lib/|include/|examples/|share/|qorvane-pinyin\.exe|qorvane\.html|pinyincode\.cmd|Qorvane\.bas|LICENSE|README-windows\.txt')" ]

# The read-me and the module with Windows' line ends; the read-me in
# Chinese first, English after it.
crlf_only() { # crlf_only FILE: every line, and at least one, ends in CR LF
  local lines crlf
  lines=$(wc -l <"$1")
  crlf=$(grep -c $'\r$' "$1")
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ]
}
for file in README-windows.txt Qorvane.bas pinyincode.cmd; do
  check "$file has CR LF line ends only" crlf_only "$root/$file"
done
check "README-windows.txt is in Chinese" grep -q '双击即为当前用户安装' "$root/README-windows.txt"
check "and in English" grep -q 'for Windows, in English' "$root/README-windows.txt"
check "and says how to add the Excel module and what the functions are" \
  grep -q '=PINYINCODE(A2)' "$root/README-windows.txt"

# Every program and DLL carries version information.
for file in qorvane-pinyin.exe bin/pinyincode.exe bin/qorvane.dll bin/qorvane_phrases.dll \
    $([ "$with_x86" = 1 ] && echo x86/qorvane.dll x86/qorvane_phrases.dll); do
  info=$(/usr/bin/python3 "$(dirname "$0")/VersionInfoOf.py" "$root/$file")
  check "$file has version information ($(grep FileVersion <<<"$info"))" \
    grep -qx "FileVersion=$version" <<<"$info"
  check "naming itself $(basename "$file")" grep -qx "OriginalFilename=$(basename "$file")" <<<"$info"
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
imports=$(imports "$root"/qorvane-pinyin.exe)
check "the window imports only Windows' own DLLs ($imports)" \
  [ "$imports" = "COMCTL32.dll GDI32.dll KERNEL32.dll USER32.dll msvcrt.dll " ]
exports=$(x86_64-w64-mingw32-objdump -p "$root/bin/qorvane.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p')
check "qorvane.dll exports the C interface" grep -qx qorvane_initials_utf8 <<<"$exports"
check "and nothing but namespace qorvane besides" \
  [ -z "$(grep -v -E '^(qorvane_|_ZN7qorvane)' <<<"$exports")" ]

check "pinyincode.exe from the zip" [ "$("$emulator" "$root/bin/pinyincode.exe" 中国)" = ZG ]
launched=$(cd "$work" && "$emulator" cmd /c "$(winepath -w "$root/pinyincode.cmd" 2>/dev/null)" 中国 | tr -d '\r')
check "pinyincode.cmd at the top, from another folder ($launched)" [ "$launched" = ZG ]

# The example beside the DLLs, as a user would put it.
x86_64-w64-mingw32-gcc-posix -std=c99 -Wall -Werror -I "$root/include" \
  "$root/examples/initials.c" "$root/lib/libqorvane.dll.a" -o "$root/bin/initials.exe" ||
  failures=$((failures + 1))
output=$("$emulator" "$root/bin/initials.exe" | tr -d '\r')
check "the C example calls the DLL" \
  [ "$output" = "$(printf 'ZG\nZHONGGUO\ninvalid UTF-8 at byte 3')" ]
# The read-me's static link line: gcc links C, so it names the C++
# runtime; the phrase tables stay a DLL beside the program.
x86_64-w64-mingw32-gcc-posix -std=c99 -Wall -Werror -DQORVANE_STATIC -I "$root/include" \
  "$root/examples/initials.c" "$root/lib/libqorvane.a" "$root/lib/libqorvane_phrases.dll.a" \
  -static -lstdc++ -o "$root/bin/initials-static.exe" || failures=$((failures + 1))
check "the read-me gives that link line" \
  grep -qF 'examples\initials.c lib\libqorvane.a lib\libqorvane_phrases.dll.a -static -lstdc++' \
  "$root/README-windows.txt"
output=$("$emulator" "$root/bin/initials-static.exe" | tr -d '\r')
check "the C example linked statically" \
  [ "$output" = "$(printf 'ZG\nZHONGGUO\ninvalid UTF-8 at byte 3')" ]

exit "$failures"
