# Sourced by WindowTest.sh and scripts/screenshot-windows.sh: a private Xvfb
# display and a Wine prefix of its own in a temporary folder, both gone
# when the caller ends, also on a failure. The prefix shows its windows on
# Wine's virtual desktop, where Wine draws the frames as Windows does and
# hands out the focus and the input itself, with no window manager between.
# Usage: . WineSession.sh "$@"  (re-runs the caller under xvfb-run)

if [ -z "${QORVANE_ON_XVFB:-}" ]; then
  QORVANE_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
# Wine takes its code page from the locale: here 1252, not 936, as on a
# Windows whose system code page is not Chinese.
export LC_ALL=C.UTF-8
session_dir=$(mktemp -d)
export WINEPREFIX=$session_dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
end_session() {
  wineserver -k 2>/dev/null || true
  rm -rf "$session_dir"
}
trap end_session EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# set_registry KEY NAME TYPE VALUE
set_registry() {
  wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 ||
    fail "could not set $1\\$2"
}

# restart_wine: ends this prefix's Wine, whose next program starts it anew
# with the settings of the registry.
restart_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# The first start makes the prefix (some 15 s).
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the Wine prefix"
# Marlett, which draws the close box, from Wine's own fonts (fonts-wine),
# where this Wine does not look by itself. The title's hanzi come from a
# Ming face linked to the title's font, as Windows links SimSun to it.
ln -s /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
  fail "Wine's fonts are missing (Debian package fonts-wine)"
set_registry 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  Tahoma REG_MULTI_SZ 'uming.ttc,AR PL UMing CN'
set_registry 'HKCU\Software\Wine\Explorer' Desktop REG_SZ Default
set_registry 'HKCU\Software\Wine\Explorer\Desktops' Default REG_SZ 800x600
restart_wine

# set_dpi DPI: the system's text size for the programs started after it
# (96 is 100 %, 144 is 150 %).
set_dpi() {
  set_registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
  restart_wine
}
