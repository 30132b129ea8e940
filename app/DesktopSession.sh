# Sourced by EndToEndTest.sh and scripts/screenshot.sh: a private Xvfb
# display with a window manager, on which the real window is driven with
# xdotool and xclip as a user would drive it.
# Usage: . DesktopSession.sh PROGRAM "$@"  (re-runs the caller under xvfb-run)

if [ -z "${QORVANE_ON_XVFB:-}" ]; then
  QORVANE_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
export LC_ALL=C.UTF-8

session_dir=$(mktemp -d)
session_pids=()
end_session() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$session_dir"
}
trap end_session EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# waitfor SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
waitfor() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

# IceWM draws the title bar buttons that the window asks for, and no more.
# Its title font is set to a face that has hanzi, and its theme's
# raise/lower button, which no window asks for, is left out.
start_window_manager() {
  mkdir -p "$session_dir/icewm"
  printf '%s\n' 'TitleFontNameXft="AR PL UMing CN:size=10"' \
    'TitleButtonsLeft="s"' 'ShowTaskBar=0' >"$session_dir/icewm/prefoverride"
  ICEWM_PRIVCFG="$session_dir/icewm" icewm >"$session_dir/icewm.log" 2>&1 &
  session_pids+=($!)
  timeout 20 xdotool search --sync --class icewm >/dev/null ||
    fail "the window manager did not start"
}

# start_window PROGRAM: starts it and sets window and window_pid.
start_window() {
  timeout 60 "$1" >"$session_dir/program.log" 2>&1 &
  window_pid=$!
  session_pids+=("$window_pid")
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Qorvane' |
    head -1) || fail "the window did not appear"
  xdotool windowactivate --sync "$window"
}

# set_clipboard TEXT: offers TEXT on the clipboard until someone else copies.
set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -t UTF8_STRING -quiet \
    >/dev/null 2>&1 &
  session_pids+=($!)
  waitfor 10 clipboard_is "$1" || fail "xclip did not take the clipboard"
}

# click X Y: a left click at client coordinates of the window.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Centres of Edit1, Edit2 and Button2 in client coordinates.
edit1=(145 34)
edit2=(145 60)
button2=(194 90)

# convert_pasted TEXT: pastes TEXT into Edit1 as a user would and clicks
# "转换".
convert_pasted() {
  set_clipboard "$1"
  click "${edit1[@]}"
  xdotool key --clearmodifiers ctrl+v
  click "${button2[@]}"
}
