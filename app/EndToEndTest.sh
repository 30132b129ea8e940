#!/usr/bin/env bash
# Drives the real window as a user would: paste 中国abc 123 into the input
# box, click "转换", copy the output box and check it, close the window with
# Alt+F4 and check that the program ends with status 0.
# Usage: EndToEndTest.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
. "$(dirname "$0")/DesktopSession.sh"

start_window_manager
start_window "$program"
convert_pasted '中国abc 123'
click "${edit2[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+c
expected='ZGabc 123'
waitfor 10 clipboard_is "$expected" ||
  fail "Edit2 holds '$(xclip -o -selection clipboard 2>/dev/null)', not '$expected'"

xdotool key --clearmodifiers alt+F4
waitfor 10 eval '! kill -0 "$window_pid" 2>/dev/null' ||
  fail "the program did not end when its window was closed"
status=0
wait "$window_pid" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$session_dir/program.log" >&2
  fail "exit status $status"
fi
echo "PASS: 转换 gave $expected; closing the window ended the program with status 0"
