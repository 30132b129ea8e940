#!/usr/bin/env bash
# qorvane.dll and qorvane_phrases.dll in one folder, the program that loads
# qorvane.dll by its full path in another, started from a third, none of
# them on the PATH: the DLL must find its phrase DLL beside itself.
# Usage: LoadByPathTest.sh LOAD_BY_PATH QORVANE_DLL PHRASES_DLL EMULATOR
set -uo pipefail
program=$1 dll=$2 phrases=$3 emulator=$4
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../testing/Check.sh"

# A folder with a space and hanzi in its name, as under 文档 or Program Files.
library_dir="$work/共享 库"
mkdir -p "$library_dir" "$work/caller" "$work/elsewhere"
cp "$dll" "$phrases" "$library_dir/"
cp "$program" "$work/caller/"
full_path=$(winepath -w "$library_dir/qorvane.dll" 2>/dev/null)

# Without arguments the program prints its usage and ends with status 2; a
# Wine that cannot start it at all (a 32-bit program where Debian's wine32
# is missing or the kernel runs no 32-bit code) skips the test.
"$emulator" "$work/caller/$(basename "$program")" >/dev/null 2>"$work/start.log"
if [ $? -ne 2 ]; then
  echo "skipped: this Wine cannot run $(basename "$program") ($(head -c 200 "$work/start.log"))"
  exit 77
fi

output=$(cd "$work/elsewhere" && "$emulator" "$work/caller/$(basename "$program")" "$full_path" | tr -d '\r')
check "LoadLibrary by full path from another folder, then 银行 in the phrase mode ($output)" \
  [ "$output" = YH ]

exit "$failures"
