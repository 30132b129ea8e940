#!/usr/bin/env bash
# pinyincode on large and hostile input: every good line coded, memory
# bounded by the longest line, refusals reported, nothing dropped silently.
# Usage: StreamTest.sh PINYINCODE [MEGABYTES [limited|unlimited [terminal|console]]]
# (unlimited where the command cannot run under a memory limit: under a
# sanitizer, Wine or QEMU; console where a terminal is a Windows console:
# under Wine)
set -uo pipefail
pinyincode=$1
megabytes=${2:-200}
memory=${3:-limited}
terminal=${4:-terminal}
limit_memory() { # limit_memory KILOBYTES: the limit, unless told not to
  [ "$memory" = unlimited ] || ulimit -v "$1"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../testing/Check.sh"

line='中国abc 123'                        # 13 bytes of UTF-8
lines=$((megabytes * 1024 * 1024 / 14)) # with its LF

# Many lines, under a memory limit far below the input's size.
yes "$line" | head -n "$lines" >"$work/many.txt"
expected=$(yes 'ZGabc 123' | head -n "$lines" | md5sum)
actual=$( (limit_memory 65536; "$pinyincode" <"$work/many.txt") | md5sum)
check "$megabytes MB in $lines lines, in 64 MB of memory" [ "$actual" = "$expected" ]
actual=$( (limit_memory 65536; "$pinyincode" --match zgabc --count <"$work/many.txt") )
check "search: $lines lines counted in 64 MB of memory" [ "$actual" = "$lines" ]

# One line of the same size: memory grows with the line, not beyond.
tr -d '\n' <"$work/many.txt" >"$work/one.txt"
rm "$work/many.txt"
expected=$(yes 'ZGabc 123' | head -n "$lines" | tr -d '\n' | md5sum)
actual=$( (limit_memory $((megabytes * 1024 * 8)); "$pinyincode" <"$work/one.txt") | md5sum)
check "$megabytes MB in one line" [ "$actual" = "$expected" ]
# The initials code streams inside a line: its memory does not grow with
# the line, in UTF-8 and in GBK.
actual=$( (limit_memory 65536; "$pinyincode" <"$work/one.txt") | md5sum)
check "$megabytes MB in one line, in 64 MB of memory" [ "$actual" = "$expected" ]
iconv -f UTF-8 -t GBK <"$work/one.txt" >"$work/one.gbk"
actual=$( (limit_memory 65536; "$pinyincode" <"$work/one.gbk") | md5sum)
check "$megabytes MB in one line of GBK, in 64 MB of memory" [ "$actual" = "$expected" ]
rm "$work/one.gbk"
# The pinyin code reads a line whole: past 64 MiB it is refused by name,
# its line kept (here the input's last, without a line end).
if [ "$megabytes" -gt 64 ]; then
  printf 'x\n' | cat - "$work/one.txt" >"$work/two.txt"
  actual=$("$pinyincode" --options 1 <"$work/two.txt" 2>"$work/err" | od -An -c | tr -s ' ')
  status=$?
  check "--options: a line past 64 MiB refused, its place kept" [ "$actual" = " X \\n" ]
  check "--options: a line past 64 MiB named" grep -q '^pinyincode: line 2: longer than 64 MiB' "$work/err"
  rm "$work/two.txt"
  # CSV holds a row whole up to 64 MiB: past it, the row passes on as it
  # was read, its code left empty, and the next row is coded.
  { printf '编号,名称\n1,'; cat "$work/one.txt"; printf '\n2,中国\n'; } >"$work/big.csv"
  expected=$({ printf '编号,名称,拼音码\n1,'; cat "$work/one.txt"; printf ',\n2,中国,ZG\n'; } | md5sum)
  actual=$( (limit_memory $((megabytes * 1024 * 8)); "$pinyincode" --csv --header --column 2 <"$work/big.csv" 2>"$work/err") | md5sum)
  check "CSV: a row past 64 MiB written as it was, the next coded" [ "$actual" = "$expected" ]
  check "CSV: a row past 64 MiB named" grep -q '^pinyincode: row 2: longer than 64 MiB' "$work/err"
  rm "$work/big.csv"
fi
actual=$( (limit_memory $((megabytes * 1024 * 8)); "$pinyincode" --match 123zg --only-matching <"$work/one.txt") )
check "search: $megabytes MB in one line" [ "$actual" = "123中国" ]

# A closed standard output: the lines read are right, and the command
# stops with a non-zero status rather than claim success.
first=$("$pinyincode" <"$work/one.txt" | head -c 9; exit "${PIPESTATUS[0]}")
status=$?
check "closed output: first bytes right" [ "$first" = "ZGabc 123" ]
check "closed output: non-zero status" [ "$status" -ne 0 ]
"$pinyincode" 中国 >/dev/full 2>"$work/err"
status=$?
check "full disk: status 1 and a message" [ "$status" -eq 1 -a -s "$work/err" ]
# A search stopped so is neither a success nor "nothing matched".
"$pinyincode" --match zgabc <"$work/one.txt" | head -c 1 >/dev/null
status=${PIPESTATUS[0]}
check "search: closed output, neither 0 nor 1" [ "$status" -ne 0 -a "$status" -ne 1 ]
rm "$work/one.txt"
printf '中国\n' | "$pinyincode" --match zg >/dev/full 2>"$work/err"
status=$?
check "search: full disk is status 2 and a message" [ "$status" -eq 2 -a -s "$work/err" ]

# A NUL byte is no text (a program, a database): refused before anything
# is written; in GBK asked for by name every byte but LF is text.
actual=$(printf 'a\0中\n' | "$pinyincode" 2>"$work/err" | od -An -c | tr -s ' ')
check "NUL refused, nothing written" [ -z "$actual" ]
check "NUL refused, named" grep -q 'byte 2 is NUL' "$work/err"
actual=$(printf 'a\0\326\320\n' | "$pinyincode" --encoding gbk | od -An -c | tr -s ' ')
check "NUL kept in gbk" [ "$actual" = " a \\0 Z \\n" ]

# Invalid UTF-8 in the middle of a file: that line gives an empty line and
# is named, every other line is coded in its place.
printf '中国\nab\377cd\n给亍\n' >"$work/bad.txt"
"$pinyincode" <"$work/bad.txt" >"$work/out" 2>"$work/err"
status=$?
check "invalid line: status 1" [ "$status" -eq 1 ]
check "invalid line: an empty line, the others coded" [ "$(cat "$work/out")" = "$(printf 'ZG\n\nGC')" ]
check "invalid line: named" grep -q '^pinyincode: line 2: invalid UTF-8 at byte 3' "$work/err"

# The search: grep's exit statuses, 0 when a line was printed, 1 when none
# was, 2 on an error; an invalid line is named and does not match.
actual=$(printf '北京烤鸭\n重庆火锅\n' | "$pinyincode" --match cqhg)
status=$?
check "search: the line that matches, status 0" [ "$actual" = 重庆火锅 -a "$status" -eq 0 ]
actual=$(printf '北京烤鸭\n' | "$pinyincode" --match cqhg)
status=$?
check "search: nothing matches, status 1" [ -z "$actual" -a "$status" -eq 1 ]
"$pinyincode" --match 'cq-hg' <"$work/bad.txt" >"$work/out" 2>"$work/err"
status=$?
check "search: a bad query, status 2" [ "$status" -eq 2 -a ! -s "$work/out" ]
check "search: a bad query names the character as every front-end does" grep -qx "pinyincode: --match 'cq-hg': character 3 of the query, '-', is no hanzi, ASCII letter, digit, space or apostrophe (see pinyincode --help)" "$work/err"
actual=$(printf '中国\n中國\n重庆\n' | "$pinyincode" --match 中国)
check "search: a hanzi of the query takes itself, not its traditional form" [ "$actual" = 中国 ]
actual=$("$pinyincode" --match zg --invert-match <"$work/bad.txt" 2>"$work/err")
status=$?
check "search: an invalid line printed inverted, status 0" [ "$actual" = "$(printf 'ab\377cd\n给亍')" -a "$status" -eq 0 ]
check "search: an invalid line named" grep -q '^pinyincode: line 2: invalid UTF-8 at byte 3, taken as not matching$' "$work/err"

# A line that does not fit in the memory left: an empty line, named, every
# line before it written, the next line coded, status 1; no abort.
if [ "$memory" = limited ]; then
  { echo 中国; yes 庄 | tr -d '\n' | head -c 60000000; echo; echo 国; } >"$work/huge.txt"
  (ulimit -v 200000; "$pinyincode" --options 1 <"$work/huge.txt") >"$work/out" 2>"$work/err"
  status=$?
  check "line too long for memory: status 1" [ "$status" -eq 1 ]
  check "line too long for memory: an empty line, the others coded" [ "$(cat "$work/out")" = "$(printf 'ZHONGGUO\n\nGUO')" ]
  check "line too long for memory: named" grep -q '^pinyincode: line 2: .*, its code left empty$' "$work/err"
  # The search holds the line whole, which 64 MB cannot.
  (ulimit -v 65536; "$pinyincode" --match guo <"$work/huge.txt") >"$work/out" 2>"$work/err"
  status=$?
  rm "$work/huge.txt"
  check "search: line too long for memory, status 2" [ "$status" -eq 2 ]
  check "search: line too long for memory, the others searched" [ "$(cat "$work/out")" = "$(printf '中国\n国')" ]
  check "search: line too long for memory, named" grep -q '^pinyincode: line 2: too long for the memory, left out$' "$work/err"
else
  echo "skipped: line too long for memory (the command runs without a memory limit here)"
fi

# A byte-order mark is carried, not coded.
actual=$(printf '\357\273\277中国\r\n' | "$pinyincode" | od -An -c | tr -s ' ')
check "byte-order mark kept" [ "$actual" = " 357 273 277 Z G \r \n" ]

# A spreadsheet's CSV with quoted fields and a short row.
printf '\357\273\277编号,名称\r\n1,"苹果,红"\r\n2\r\n3,"香""蕉"\r\n' >"$work/goods.csv"
"$pinyincode" --csv --header --column 名称 <"$work/goods.csv" >"$work/out" 2>"$work/err"
status=$?
check "CSV: status 1 for the short row" [ "$status" -eq 1 ]
check "CSV: rows coded, short row with an empty code" [ "$(cat "$work/out")" = "$(printf '\357\273\277编号,名称,拼音码\r\n1,"苹果,红","PG,H"\r\n2,,\r\n3,"香""蕉","X""J"\r\n')" ]
check "CSV: short row named" [ "$(cat "$work/err")" = "pinyincode: row 3: no field 2, its code left empty" ]

# From a terminal, each line is written as soon as it is read. Wine makes a
# console of the pseudo-terminal, which takes Enter as CR and loses what is
# typed before it is set up: there the line is typed again until answered.
if /usr/bin/python3 - "$pinyincode" "$terminal" <<'PY'
import os, select, subprocess, sys
master, slave = os.openpty()
child = subprocess.Popen([sys.argv[1]], stdin=slave, stdout=subprocess.PIPE)
os.close(slave)
console = sys.argv[2] == "console"
line = b""
for attempt in range(20 if console else 1):
    os.write(master, "中国\r".encode() if console else "中国\n".encode())
    ready, _, _ = select.select([child.stdout], [], [], 1 if console else 10)
    if ready:
        line = child.stdout.readline()
        break
os.close(master)
if console:
    child.kill()
child.wait(10)
# A Windows console ends the line with CR LF, Wine's with LF.
sys.exit(0 if line in ((b"ZG\n", b"ZG\r\n") if console else (b"ZG\n",)) else 1)
PY
then check "terminal: each line at once" true; else check "terminal: each line at once" false; fi

echo "$failures failed"
[ "$failures" -eq 0 ]
