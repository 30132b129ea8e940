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
  run LC_ALL=zh_CN.UTF-8 -- --help
  check "Windows: the help in GBK in a file" \
    grep -q '^用法：pinyincode' <(iconv -f GBK -t UTF-8 "$work/out.txt")
  # The codes stay in the data's encoding: UTF-8 in, UTF-8 out.
  printf '中国\n' >"$work/in.txt"
  run LC_ALL=zh_CN.UTF-8 -- -i "$work/in.txt"
  check "Windows: codes are no messages" [ "$(cat "$work/out.txt")" = ZG ]
fi

exit "$failures"
