#!/usr/bin/env bash
# pinyincode on large and hostile input: every good line coded, memory
# bounded by the longest line, refusals reported, nothing dropped silently.
# Usage: StreamTest.sh PINYINCODE [MEGABYTES [limited|unlimited]]
set -uo pipefail
pinyincode=$1
megabytes=${2:-200}
memory=${3:-limited}
limit_memory() { # limit_memory KILOBYTES: the limit, unless told not to
  [ "$memory" = unlimited ] || ulimit -v "$1"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

line='中国abc 123'                        # 13 bytes of UTF-8
lines=$((megabytes * 1024 * 1024 / 14)) # with its LF

# Many lines, under a memory limit far below the input's size.
yes "$line" | head -n "$lines" >"$work/many.txt"
expected=$(yes 'ZGabc 123' | head -n "$lines" | md5sum)
actual=$( (limit_memory 65536; "$pinyincode" <"$work/many.txt") | md5sum)
check "$megabytes MB in $lines lines, in 64 MB of memory" [ "$actual" = "$expected" ]

# One line of the same size: memory grows with the line, not beyond.
tr -d '\n' <"$work/many.txt" >"$work/one.txt"
rm "$work/many.txt"
expected=$(yes 'ZGabc 123' | head -n "$lines" | tr -d '\n' | md5sum)
actual=$( (limit_memory $((megabytes * 1024 * 8)); "$pinyincode" <"$work/one.txt") | md5sum)
check "$megabytes MB in one line" [ "$actual" = "$expected" ]

# A closed standard output: the lines read are right, and the command
# stops with a non-zero status rather than claim success.
first=$("$pinyincode" <"$work/one.txt" | head -c 9; exit "${PIPESTATUS[0]}")
status=$?
rm "$work/one.txt"
check "closed output: first bytes right" [ "$first" = "ZGabc 123" ]
check "closed output: non-zero status" [ "$status" -ne 0 ]
"$pinyincode" 中国 >/dev/full 2>"$work/err"
status=$?
check "full disk: status 1 and a message" [ "$status" -eq 1 -a -s "$work/err" ]

# NUL bytes are text, in both encodings.
actual=$(printf 'a\0中\n' | "$pinyincode" | od -An -c | tr -s ' ')
check "NUL kept" [ "$actual" = " a \\0 Z \\n" ]
actual=$(printf 'a\0\326\320\n' | "$pinyincode" --encoding gbk | od -An -c | tr -s ' ')
check "NUL kept in gbk" [ "$actual" = " a \\0 Z \\n" ]

# Invalid UTF-8 in the middle of a file: that line is refused and named,
# every other line is coded.
printf '中国\nab\377cd\n给亍\n' >"$work/bad.txt"
"$pinyincode" <"$work/bad.txt" >"$work/out" 2>"$work/err"
status=$?
check "invalid line: status 1" [ "$status" -eq 1 ]
check "invalid line: others coded" [ "$(cat "$work/out")" = "$(printf 'ZG\nGC')" ]
check "invalid line: named" grep -q '^pinyincode: line 2: invalid UTF-8 at byte 3' "$work/err"

echo "$failures failed"
[ "$failures" -eq 0 ]
