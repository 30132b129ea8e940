#!/usr/bin/env bash
# Takes docs/screenshot.png: the real window, as built in build/ (or the
# program given as the one argument), after 中国abc 123 was pasted into the
# input box and "转换" clicked, on a private Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ensure-packages.sh"
ensure_packages "${DESKTOP_TEST_PACKAGES[@]}" imagemagick
program=$(realpath "${1:-$root/build/app/qorvane-pinyin}")
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
. "$root/app/DesktopSession.sh"
cd "$root"

start_window_manager
start_window "$program"
convert_pasted '中国abc 123'
# The pointer leaves the window, and the repaints land, before the shot.
xdotool mousemove 0 0 sleep 0.5
mkdir -p docs
import -window "$window" -frame docs/screenshot.png
echo "docs/screenshot.png: $(identify -format '%w x %h' docs/screenshot.png)"
