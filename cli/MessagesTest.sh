#!/usr/bin/env bash
# pinyincode's help and messages in the user's language: Chinese where it
# is Chinese, English otherwise; on Windows (under Wine) the user's UI
# language, and messages written to a file in GBK where the code page is
# 936, so that "type" in a Chinese console shows them right.
# Usage: MessagesTest.sh PINYINCODE [windows]
set -uo pipefail
pinyincode=$1
platform=${2:-posix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../testing/Check.sh"

# run ENVIRONMENT... -- ARGS...: the command's status, its standard output
# in out.txt and its standard error in err.txt.
run() {
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${environment[@]}" \
    "$pinyincode" "$@" >"$work/out.txt" 2>"$work/err.txt"
}

run LANG=C.UTF-8 LANGUAGE=zh_CN -- --help
check "help in Chinese: status 0" [ $? -eq 0 ]
check "help in Chinese: its usage" grep -q '^用法：pinyincode' "$work/out.txt"
check "help in Chinese: each option's help" grep -q '读取文件 F 而非标准输入' "$work/out.txt"
check "help in Chinese: no English line left" [ "$(grep -c 'instead of standard input\|Exit status\|Gives the pinyin code' "$work/out.txt")" -eq 0 ]
run LANG=C.UTF-8 LANGUAGE=zh_CN -- --bogus
check "a bad command line in Chinese: status 2" [ $? -eq 2 ]
check "a bad command line in Chinese" grep -qx 'pinyincode: 未知选项“--bogus”（参见 pinyincode --help）' "$work/err.txt"
printf 'PK\003\004' >"$work/goods.xlsx"
run LANG=C.UTF-8 LANGUAGE=zh_CN -- -i "$work/goods.xlsx"
check "a workbook refused in Chinese, with its hint" grep -q 'zip 压缩包.*另存为“CSV UTF-8”' "$work/err.txt"
printf '中国\n\377\n' >"$work/bad.txt"
run LANG=C.UTF-8 LANGUAGE=zh_CN -- -i "$work/bad.txt"
check "a refused line named in Chinese" grep -q '^pinyincode: 第 2 行: ' "$work/err.txt"

# Every reason pinyincode gives, its own and the core library's (whose
# English is its API, and which pinyincode shows translated by their
# forms), in Chinese; each row: the input, the arguments, and the line of
# standard error that names the fault. The core's wording must stay that of
# the forms for these to pass.
printf '中国\tzhong\n' >"$work/short.txt"
printf '中国\tzhong guo\n中国\tzhong guo\n' >"$work/twice.txt"
printf 'ok\n' >"$work/ok.txt"
printf '中国\n\377\n' >"$work/bad.txt"
printf 'a\n' >"$work/one-field.csv"
for i in $(seq 12); do printf '\377\n'; done >"$work/many-bad.txt"
long_query=$(printf 'a%.0s' $(seq 256))
# in_chinese NAME INPUT EXPECTED ARGS...: the run in Chinese gives that line.
in_chinese() {
  local name=$1 input=$2 expected=$3
  shift 3
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG LANG=C.UTF-8 LANGUAGE=zh_CN \
    "$pinyincode" "$@" <"$work/$input" >"$work/out.txt" 2>"$work/err.txt"
  check "in Chinese: $name" grep -qxF "$expected" "$work/err.txt" ||
    sed 's/^/  standard error: /' "$work/err.txt"
}
in_chinese "the refused character of a query, as the core names it" ok.txt \
  "pinyincode: --match “zg-yh”：查询的第 3 个字符 '-' 不是汉字、ASCII 字母、数字、空格或撇号（参见 pinyincode --help）" \
  --match zg-yh
in_chinese "a character past ASCII of a query" ok.txt \
  "pinyincode: --match “北京。”：查询的第 3 个字符 U+3002 不是汉字、ASCII 字母、数字、空格或撇号（参见 pinyincode --help）" \
  --match 北京。
in_chinese "a query too long" ok.txt \
  "pinyincode: --match “$long_query”：查询的字母和数字多于 255 个（参见 pinyincode --help）" \
  --match "$long_query"
in_chinese "a line of invalid UTF-8" bad.txt \
  "pinyincode: 第 2 行: 第 1 字节不是有效的 UTF-8，其码留空"
in_chinese "a line of invalid UTF-8 searched" bad.txt \
  "pinyincode: 第 2 行: 第 1 字节不是有效的 UTF-8，按不匹配处理" --match zg
# Windows hands a program its arguments in UTF-16, never invalid.
if [ "$platform" != windows ]; then
  in_chinese "an argument of invalid UTF-8" ok.txt \
    "pinyincode: 第 1 个参数: 第 1 字节不是有效的 UTF-8，其码留空" "$(printf '\377')"
fi
in_chinese "a row without the field" one-field.csv \
  "pinyincode: 第 1 行: 没有第 2 个字段，其码留空" --csv --column 2
in_chinese "the count of the refused lines, with its hint" many-bad.txt \
  "pinyincode: 共拒绝 12 行，前 10 个已在上面列出；输入看来是 GBK：请用 --encoding gbk" \
  --encoding utf-8
in_chinese "a bad option value" ok.txt \
  "pinyincode: --options 需要 0 到 7 的数，而非“9”（参见 pinyincode --help）" --options 9 x
in_chinese "options that do not go together" ok.txt \
  "pinyincode: --max-len 需要 --options：首字母码没有长度限制（参见 pinyincode --help）" --max-len 3 x
in_chinese "a bad line of a dictionary, as the core reads it" ok.txt \
  "pinyincode: $work/short.txt: 第 1 行: 1 个音节对应 2 个字符" \
  --readings phrases --dictionary "$work/short.txt" x
in_chinese "a phrase given twice in a dictionary, as the core warns" ok.txt \
  "pinyincode: $work/twice.txt: 第 2 行: “中国”也在第 1 行；采用第 2 行" \
  --readings phrases --dictionary "$work/twice.txt" x
run LANG=C.UTF-8 -- --match zg-yh
check "the same query refused in English" grep -qxF "pinyincode: --match 'zg-yh': character 3 of the query, '-', is no hanzi, ASCII letter, digit, space or apostrophe (see pinyincode --help)" "$work/err.txt"
run LANG=C.UTF-8 -- -i "$work/bad.txt"
check "the same line refused in English" grep -qxF "pinyincode: line 2: invalid UTF-8 at byte 1, its code left empty" "$work/err.txt"

run LANG=C.UTF-8 -- --help
check "help in English otherwise" grep -q '^Usage: pinyincode' "$work/out.txt"
run LANG=C.UTF-8 LANGUAGE=de -- --bogus
check "messages in English for another language" grep -qx "pinyincode: unknown option '--bogus' (see pinyincode --help)" "$work/err.txt"

if [ "$platform" = windows ]; then
  # A Chinese Windows: Wine takes its UI language and code page 936 from
  # the locale. Written to a file, the messages and the help are GBK.
  run LC_ALL=zh_CN.UTF-8 -- --bogus
  check "Windows: the UI language's messages, in GBK in a file" \
    [ "$(iconv -f GBK -t UTF-8 "$work/err.txt")" = 'pinyincode: 未知选项“--bogus”（参见 pinyincode --help）' ]
  run LC_ALL=zh_CN.UTF-8 -- --match zg-yh
  check "Windows: the core's message by the UI language, in GBK in a file" \
    [ "$(iconv -f GBK -t UTF-8 "$work/err.txt")" = "pinyincode: --match “zg-yh”：查询的第 3 个字符 '-' 不是汉字、ASCII 字母、数字、空格或撇号（参见 pinyincode --help）" ]
  run LC_ALL=zh_CN.UTF-8 -- --help
  check "Windows: the help in GBK in a file" \
    grep -q '^用法：pinyincode' <(iconv -f GBK -t UTF-8 "$work/out.txt")
  # The codes stay in the data's encoding: UTF-8 in, UTF-8 out.
  printf '中国\n' >"$work/in.txt"
  run LC_ALL=zh_CN.UTF-8 -- -i "$work/in.txt"
  check "Windows: codes are no messages" [ "$(cat "$work/out.txt")" = ZG ]
fi

exit "$failures"
