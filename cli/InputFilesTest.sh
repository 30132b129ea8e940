#!/usr/bin/env bash
# pinyincode on files as they come out of office PCs: each case a file,
# the command line, and the status, message and output bytes expected; run
# for Linux and, under Wine, for pinyincode.exe.
# Usage: InputFilesTest.sh PINYINCODE [windows]
set -uo pipefail
pinyincode=$(realpath "$1")
platform=${2:-posix}
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8 # Wine turns the arguments to UTF-16 from it
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
. "$here/../testing/Check.sh"

hex() { od -An -tx1 | tr -d ' \n'; }
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }

# case NAME STATUS MESSAGE OUTPUT INPUT ARGS...: runs the command on the
# file INPUT with ARGS; MESSAGE is an extended regular expression that
# standard error must match (empty: standard error must be empty), OUTPUT
# the bytes of standard output in hex.
case_() {
  local name=$1 status=$2 message=$3 output=$4 input=$5
  shift 5
  "$pinyincode" "$@" <"$input" >out.bin 2>err.txt
  local actual=$?
  check "$name: status $status (got $actual)" [ "$actual" -eq "$status" ]
  if [ -z "$message" ]; then
    check "$name: nothing on standard error" [ ! -s err.txt ]
  else
    check "$name: says /$message/" grep -Eq "$message" err.txt
  fi
  local bytes
  bytes=$(hex <out.bin)
  check "$name: output $output (got $bytes)" [ "$bytes" = "$output" ]
}

# The files.
gbk '编号,名称\r\n1,小谢\r\n' >short-gbk.csv # 小谢 in GBK is valid UTF-8: "Сл"
printf '中國銀行\r\n' | iconv -t BIG5 >big5.txt
printf '東京都の会社です。株式会社テスト\r\n' | iconv -t SHIFT_JIS >shift-jis.txt
printf '대한민국 서울특별시 강남구 테헤란로 회사 이름과 주소를 적습니다. 감사합니다 안녕하세요\r\n' |
  iconv -t EUC-KR >euc-kr.txt
{ gbk '中国银行\n北京\n'; printf '上海\n'; } >mostly-gbk.txt
{ gbk '中国银行\n'; printf '北京\n上海\n'; } >mostly-utf8.txt
printf 'PK\003\004\024\000\006\000' >goods.xlsx
printf '\320\317\021\340\241\261\032\341\000\000' >goods.xls
printf '%%PDF-1.4\n%%\342\343\317\323\n' >goods.pdf
printf '\211PNG\r\n\032\n\000\000\000\rIHDR' >logo.png
printf '名称\0\n' >nul.txt
: >empty.txt
# UTF-16 (Excel's "Unicode text") whose last character is cut in half.
printf '\377\376\015\124\360\171\015\000\012\000\371\202\234\147\015\000\012\000\055' >cut-utf16.txt
printf '编号,名称,规格\n5,苹果\n' >short-row.csv
printf 'Привет\nСлон\n' >cyrillic.txt

if [ "$platform" = windows ]; then
  convert='GetEncoding\(950\)'
else
  convert='iconv -f BIG5 -t UTF-8 big5.txt > big5-utf8.txt'
fi

case_ "short GBK read as GBK" 0 "" \
  "$(gbk '编号,名称,拼音码\r\n1,小谢,XX\r\n' | hex)" short-gbk.csv \
  --csv --header --column 名称
case_ "Big5 refused, its conversion named" 1 "big5.txt: the text reads as Big5.*" \
  "" big5.txt -i big5.txt
check "Big5: the line that converts it" grep -Eq "$convert" err.txt
case_ "Shift-JIS refused" 1 "reads as Shift-JIS \(Japanese\)" "" shift-jis.txt
case_ "EUC-KR refused" 1 "reads as EUC-KR \(Korean\)" "" euc-kr.txt
case_ "a GBK file with a UTF-8 line: the line named, one line for each" 1 \
  "^pinyincode: line 3: the line reads as UTF-8, the input as GBK" \
  "5a4759580a424a0a0a" mostly-gbk.txt
case_ "a UTF-8 file with a GBK line: the line named" 1 \
  "^pinyincode: line 1: invalid UTF-8 at byte 1 \(the line reads as GBK" \
  "0a424a0a53480a" mostly-utf8.txt
case_ "a workbook (.xlsx) refused with the hint" 1 \
  "goods.xlsx: a zip archive .*\"CSV UTF-8\" or \"Unicode text\"" "" \
  empty.txt -i goods.xlsx
case_ "an .xls workbook refused" 1 "goods.xls: an Office 97-2003 file" "" \
  empty.txt -i goods.xls --csv
case_ "a PDF refused" 1 "a PDF document" "" goods.pdf
case_ "a PNG refused, also when searched" 2 "a PNG image" "" logo.png --match bj
case_ "a NUL byte refused" 1 "byte 7 is NUL" "" nul.txt --csv
case_ "an empty input gives an empty output" 0 "" "" empty.txt
case_ "UTF-16 cut in half: the row named, its bytes kept" 1 \
  "row 3: the input ends inside a UTF-16 character" \
  "fffe0d54f0792c004d0043000d000a00f9829c672c00500047000d000a002d" \
  cut-utf16.txt --csv
case_ "UTF-16 cut in half, lines: the line named" 1 \
  "line 3: the input ends inside a UTF-16 character" \
  "fffe4d0043000d000a00500047000d000a00" cut-utf16.txt
case_ "a short row: its code under the header's" 0 "" \
  "$(printf '编号,名称,规格,拼音码\n5,苹果,,PG\n' | hex)" short-row.csv \
  --csv --header --column 名称
case_ "no hanzi in it as read: said so" 0 "give no code" "0a0a" cyrillic.txt

# -o: a workbook given as the input leaves the output as it was.
printf 'old\n' >coded.csv
"$pinyincode" -i goods.xlsx -o coded.csv 2>err.txt
check "-o: a refused input leaves the output as it was" [ "$(cat coded.csv)" = old ]
# A read-only file is not replaced, even where the folder allows it.
printf 'old\n' >read-only.txt
chmod a-w read-only.txt
"$pinyincode" -i short-row.csv -o read-only.txt 2>err.txt
check "-o: a read-only file refused: status 1" [ $? -eq 1 ]
check "-o: a read-only file refused, named" grep -q 'read-only.txt: cannot write to it: it is read-only' err.txt
check "-o: a read-only file left as it was" [ "$(cat read-only.txt)" = old ]
# A name near the system's limit of 255 bytes: the temporary file's is short.
long=$(printf 'x%.0s' $(seq 1 245)).txt
"$pinyincode" -i short-row.csv -o "$long" 2>err.txt
check "-o: a 249-byte name" [ "$(head -c 2 "$long")" = BH ]
# The output replacing the input: read whole, closed, then replaced.
printf '中国\r\n北京\r\n' >same.txt
"$pinyincode" -i same.txt -o same.txt 2>err.txt
check "-i F -o F: F replaced by its code" [ "$(hex <same.txt)" = 5a470d0a424a0d0a ]
if [ "$platform" != windows ]; then
  # Symbolic links are written through, also to a file not there yet, and
  # stay links; a file with two names keeps both.
  printf 'old\n' >target.txt
  ln -s target.txt link.txt
  ln -s not-yet.txt dangling.txt
  "$pinyincode" -i same.txt -o link.txt
  check "-o through a link: the link stays" [ -L link.txt ]
  check "-o through a link: its target written" [ "$(hex <target.txt)" = 5a470d0a424a0d0a ]
  "$pinyincode" -i same.txt -o dangling.txt
  check "-o through a dangling link: the link stays" [ -L dangling.txt ]
  check "-o through a dangling link: the file it names made" [ "$(hex <not-yet.txt)" = 5a470d0a424a0d0a ]
  printf 'old\n' >first.txt
  ln first.txt second.txt
  "$pinyincode" -i same.txt -o first.txt
  check "-o onto a hard link: both names keep one file" [ first.txt -ef second.txt ]
  check "-o onto a hard link: written" [ "$(hex <second.txt)" = 5a470d0a424a0d0a ]
fi
check "no temporary file left" [ -z "$(ls -A | grep pinyincode-)" ]

exit "$failures"
