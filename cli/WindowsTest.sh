#!/usr/bin/env bash
# pinyincode.exe as a Windows user runs it, under Wine: Unicode arguments
# and file names, binary standard streams (CR LF and a byte 0x1A kept), -o
# over a file that is there, a console written in Unicode. Typed lines are
# answered in StreamTest.sh.
# Usage: WindowsTest.sh PINYINCODE_EMULATED
set -uo pipefail
pinyincode=$1
# Wine turns the arguments to UTF-16 from the locale's encoding.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() { # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected $(printf %s "$2" | od -An -c | tr -s ' '), got $(printf %s "$3" | od -An -c | tr -s ' ')"
    failures=$((failures + 1))
  fi
}

hex() { od -An -tx1 | tr -d ' \n'; }

check "a Unicode argument" "ZG" "$("$pinyincode" 中国)"
check "CR LF kept" "5a470d0a" "$(printf '中国\r\n' | "$pinyincode" | hex)"
check "LF not made CR LF" "5a470a424a" "$(printf '中国\n北京' | "$pinyincode" | hex)"
check "a byte 0x1A is no end of input" "411a420a4a" \
  "$(printf 'A\x1aB\n\xe4\xba\xac' | "$pinyincode" | hex)"
check "GBK through the streams" "5a470d0a" \
  "$(printf '\xd6\xd0\xb9\xfa\r\n' | "$pinyincode" --encoding gbk | hex)"

# A console shows Unicode whatever its code page: the command writes to it
# in UTF-16, from UTF-8 or from GBK. Wine makes a console of a
# pseudo-terminal and shows it there in UTF-8.
on_console() { # on_console ARGS...: standard input to the program, its output as a console shows it
  /usr/bin/python3 -c '
import os, select, subprocess, sys
master, slave = os.openpty()
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=slave)
os.close(slave)
child.communicate(sys.stdin.buffer.read(), timeout=30)
shown = b""
while select.select([master], [], [], 1)[0]:
    try:
        chunk = os.read(master, 4096)
    except OSError:
        break
    if not chunk:
        break
    shown += chunk
sys.stdout.buffer.write(shown)
' "$pinyincode" "$@"
}
shown=$(printf '\xc3\xfb\xb3\xc6\r\n\xc6\xbb\xb9\xfb\r\n' |
  on_console --csv --header --encoding gbk | tr -d '\r')
check "GBK shown on a console" 1 "$(grep -c '苹果,PG' <<<"$shown")"
check "its header too" 1 "$(grep -c '名称,拼音码' <<<"$shown")"
shown=$(on_console --help </dev/null)
check "UTF-8 shown on a console" 1 "$(grep -c '中国abc 123 gives ZGabc 123' <<<"$shown")"

cd "$work"
printf '中国\r\n北京\r\n' >名单.txt
printf '银行\tyin xing\n' >词典.txt
printf 'old\n' >拼音.txt
"$pinyincode" -i 名单.txt -o 拼音.txt
check "-i and -o with Unicode names, over a file that is there" \
  "5a470d0a424a0d0a" "$(hex <拼音.txt)"
check "no temporary file left beside it" "名单.txt 拼音.txt 词典.txt" "$(echo *)"
check "--dictionary with a Unicode name" "YX" \
  "$("$pinyincode" --readings phrases --dictionary 词典.txt 银行)"
"$pinyincode" -i 名单.txt -o NUL
check "-o NUL: written in place, no file made for it" "0 名单.txt 拼音.txt 词典.txt" "$? $(echo *)"
"$pinyincode" -i 不在.txt -o 拼音.txt 2>err.txt
status=$?
check "a missing input: status 1, the output left as it was" "1 ZG" \
  "$status $(head -c 2 拼音.txt)"
check "the error names the file" "1" "$(grep -c '不在.txt' err.txt)"


exit "$failures"
