#!/usr/bin/env bash
# Drives the real window as a user would: paste 中国abc 123 into the input
# box, click "转换", copy the output box and check it; paste 北京 over it and
# press Enter in the input box, which starts nothing, then Tab to "转换" and
# press Enter, which converts; close the window with Alt+F4 and check that
# the program ends with status 0.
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


# Edit2 still holds the code of 中国abc 123 after Enter in Edit1.
set_clipboard '北京'
click "${edit1[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+v Return
click "${edit2[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+c
waitfor 10 clipboard_is "$expected" ||
  fail "after Enter in Edit1, Edit2 holds '$(xclip -o -selection clipboard 2>/dev/null)', not '$expected'"
# From Edit2, Tab goes to "转换".
xdotool key --clearmodifiers Tab Return
click "${edit2[@]}"
xdotool key --clearmodifiers ctrl+a ctrl+c
waitfor 10 clipboard_is BJ ||
  fail "after Enter on 转换, Edit2 holds '$(xclip -o -selection clipboard 2>/dev/null)', not 'BJ'"

xdotool key --clearmodifiers alt+F4
waitfor 10 eval '! kill -0 "$window_pid" 2>/dev/null' ||
  fail "the program did not end when its window was closed"
status=0
wait "$window_pid" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$session_dir/program.log" >&2
  fail "exit status $status"
fi
echo "PASS: 转换 gave $expected, Enter in Edit1 nothing, Enter on 转换 BJ; closing the window ended the program with status 0"
