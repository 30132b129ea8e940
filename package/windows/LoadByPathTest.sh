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

output=$(cd "$work/elsewhere" && "$emulator" "$work/caller/$(basename "$program")" "$full_path" | tr -d '\r')
check "LoadLibrary by full path from another folder, then 银行 in the phrase mode ($output)" \
  [ "$output" = YH ]

exit "$failures"
