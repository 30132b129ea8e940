#!/usr/bin/env bash
# Takes docs/screenshot-windows.png: the Win32 window as built in
# build-windows/ (or the program given as the one argument), after 中国abc 123
# was pasted into the input box and "转换" clicked, under Wine on a private
# Xvfb display, its frame as Wine draws it on its virtual desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ensure-packages.sh"
ensure_packages "${DESKTOP_TEST_PACKAGES[@]}" "${CROSS_PACKAGES[@]}" imagemagick
program=$(realpath "${1:-$root/build-windows/bin/qorvane-pinyin.exe}")
driver=$(dirname "$program")/window_driver.exe
[ -f "$program" ] && [ -f "$driver" ] ||
  { echo "build first: $program or $driver is missing" >&2; exit 1; }
. "$root/win32/WineSession.sh"
cd "$root"

# The driver leaves the window open and says where it is, into a file: the
# window holds on to the driver's standard output.
wine "$driver" convert "$program" '中国abc 123' >"$session_dir/place.txt"
geometry=$(tr -d '\r' <"$session_dir/place.txt")
[[ $geometry =~ ^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$ ]] ||
  fail "the driver gave no place of the window: $geometry"
sleep 0.5 # the repaints land before the shot
mkdir -p docs
import -window root -crop "$geometry" +repage docs/screenshot-windows.png
echo "docs/screenshot-windows.png: $(identify -format '%w x %h' docs/screenshot-windows.png)"
