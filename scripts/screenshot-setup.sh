#!/usr/bin/env bash
# Takes docs/setup-windows-1-welcome.png to docs/setup-windows-6-window.png:
# the pages of the setup program as built in build-windows/ (or the setup
# given as the one argument), in Simplified Chinese, under Wine on a
# private Xvfb display, walked through with Enter as a user would (Next,
# I Agree, Next, Install; the finish page comes by itself), and the window
# that Finish starts. The setup is made first (package-setup).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ensure-packages.sh"
ensure_packages "${DESKTOP_TEST_PACKAGES[@]}" "${CROSS_PACKAGES[@]}" imagemagick
if [ $# -eq 0 ] && [ -z "${QORVANE_ON_XVFB:-}" ]; then
  cmake --build "$root/build-windows" --target package-setup >/dev/null
fi
setup=$(realpath "${1:-$(ls "$root"/build-windows/qorvane-*-setup.exe | head -1)}")
. "$root/win32/WineSession.sh"
cd "$root"
# The setup follows the user's language, which Wine takes from the
# locale: zh_CN.UTF-8, made for this session alone from glibc's sources
# (localedef into LOCPATH), as on a Chinese Windows.
localedef -i zh_CN -f UTF-8 "$session_dir/zh_CN.UTF-8" >/dev/null 2>&1 ||
  fail "localedef could not make zh_CN.UTF-8"
export LOCPATH=$session_dir LC_ALL=zh_CN.UTF-8
restart_wine

shot() { # shot NAME: the setup's window, cut out of Wine's desktop
  sleep 2 # the page is drawn
  import -window root "$session_dir/desktop.png"
  # In the runs here this left the pictures the size of the desktop; the
  # same trim run on them after the script cut them to the window:
  #   for f in docs/setup-windows-*.png; do convert $f -fuzz 10% -trim +repage $f; done
  /usr/bin/convert "$session_dir/desktop.png" -fuzz 10% -trim +repage "docs/setup-windows-$1.png"
  echo "docs/setup-windows-$1.png: $(identify -format '%w x %h' "docs/setup-windows-$1.png")"
}

mkdir -p docs
wine "$setup" /CurrentUser >/dev/null 2>&1 &
sleep 6
shot 1-welcome
for page in 2-licence 3-components 4-folder; do
  xdotool key Return
  shot "$page"
done
xdotool key Return # Install, then the finish page
sleep 8
shot 5-finish
xdotool key Return # Finish, which starts the installed window
shot 6-window
