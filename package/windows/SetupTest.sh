#!/usr/bin/env bash
# The setup program under Wine, in a prefix of its own on a private Xvfb
# display (win32/WineSession.sh): a silent install for the current user
# with pinyincode put on the PATH, whose programs then run from where it
# put them, with its Start-menu entries and its entry in Apps & features;
# a silent uninstall that leaves nothing of it; then the same for all users
# (Wine's user is an administrator, as an elevated setup's is).
# Usage: SetupTest.sh BUILD_DIR SETUP WINDOW_DRIVER
#   (makes the setup with BUILD_DIR's package-setup target first)
set -uo pipefail
if [ -z "${QORVANE_ON_XVFB:-}" ]; then
  cmake --build "$1" --target package-setup >"$1/setup.log" 2>&1 ||
    { tail -30 "$1/setup.log"; exit 1; }
fi
setup=$(realpath "$2")
driver=$(realpath "$3")
. "$(dirname "$0")/../../win32/WineSession.sh" "$@"
. "$(dirname "$0")/../../testing/Check.sh"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qorvane'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qorvane'
name=Qorvane拼音码

unix_path() { winepath -u "$1" 2>/dev/null; }
folder_of() { # folder_of VARIABLE: a Windows folder of the environment, as a Unix path
  unix_path "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')"
}
reg_value() { # reg_value KEY NAME: the data, or nothing
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
user_path() { reg_value 'HKCU\Environment' Path; }
# The display name, hanzi and all: reg query writes in the console's code
# page, reg export in UTF-16.
display_name() {
  rm -f "$session_dir/key.reg"
  wine reg export "$1" "$(winepath -w "$session_dir/key.reg" 2>/dev/null)" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$session_dir/key.reg" | tr -d '\r' |
    sed -n 's/^"DisplayName"="\(.*\)"$/\1/p'
}

# A PATH of the user's own before the setup, which the uninstaller keeps.
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\tools' /f >/dev/null 2>&1

# installed_checks DIR START_MENU UNINSTALL_KEY
installed_checks() {
  local dir=$1 menu=$2 uninstall_key=$3
  for file in qorvane-pinyin.exe qorvane.html pinyincode.cmd Qorvane.bas README-windows.txt \
      LICENSE uninstall.exe bin/pinyincode.exe bin/qorvane.dll bin/qorvane_phrases.dll \
      x86/qorvane.dll x86/qorvane_phrases.dll include/qorvane/qorvane_c.h; do
    check "installed $file" [ -f "$dir/$file" ]
  done
  check "the Start menu has $name.lnk" [ -f "$menu/$name/$name.lnk" ]
  check "and the web page's entry" \
    [ -n "$(find "$menu/$name" -name "*网页版*.lnk" 2>/dev/null)" ]
  local uninstall
  uninstall=$(reg_value "$uninstall_key" UninstallString)
  check "Apps & features lists it as $(display_name "$uninstall_key")" \
    [ "$(display_name "$uninstall_key")" = "$name" ]
  check "with its uninstaller ($uninstall)" \
    [ "$(unix_path "$(tr -d '"' <<<"$uninstall")")" = "$dir/uninstall.exe" ]
  check "and its version" [ "$(reg_value "$uninstall_key" DisplayVersion)" = "${QORVANE_VERSION:-1.0.0}" ]
  local windows_dir output
  windows_dir=$(winepath -w "$dir" 2>/dev/null)
  output=$(cd /tmp && wine "$dir/bin/pinyincode.exe" 中国 2>&1 | tr -d '\r')
  check "the installed pinyincode.exe runs ($output)" [ "$output" = ZG ]
  output=$(cd /tmp && wine cmd /c "$windows_dir\\pinyincode.cmd" 银行 2>&1 | tr -d '\r')
  check "and so does pinyincode.cmd ($output)" [ "$output" = YX ]
  # The driver pastes, clicks 转换 and waits for the code, and leaves the
  # window open, which holds on to the driver's output: into a file.
  timeout 60 wine "$driver" convert "$windows_dir\\qorvane-pinyin.exe" 中国 \
    >"$session_dir/driver.txt" 2>&1
  output=$(tr -d '\r' <"$session_dir/driver.txt")
  check "the installed window converts ($output)" grep -Eq '^[0-9]+x[0-9]+\+' <<<"$output"
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
}

# removed_checks DIR START_MENU UNINSTALL_KEY
removed_checks() {
  local dir=$1 menu=$2 uninstall_key=$3
  check "the uninstaller removed the folder" [ ! -e "$dir" ]
  check "and the Start-menu entries" [ ! -e "$menu/$name" ]
  check "and the Apps & features entry" [ -z "$(reg_value "$uninstall_key" DisplayName)" ]
}

# For the current user, with pinyincode on the PATH.
wine "$setup" /S /CurrentUser /AddToPath
status=$?
wineserver -w 2>/dev/null
check "the setup ends with status 0 ($status)" [ "$status" = 0 ]
dir=$(folder_of LOCALAPPDATA)/Programs/Qorvane
menu=$(folder_of APPDATA)/Microsoft/Windows/Start\ Menu/Programs
installed_checks "$dir" "$menu" "$key"
path=$(user_path)
check "bin\\ is on the user's PATH ($path)" \
  [ "$path" = "C:\\tools;$(winepath -w "$dir" 2>/dev/null)\\bin" ]
wine "$dir/uninstall.exe" /S
wineserver -w 2>/dev/null
removed_checks "$dir" "$menu" "$key"
check "the user's PATH is as it was ($(user_path))" [ "$(user_path)" = 'C:\tools' ]

# For all users, into Program Files, without the PATH.
wine "$setup" /S
wineserver -w 2>/dev/null
dir=$(folder_of ProgramW6432)/Qorvane
menu=$(folder_of ProgramData)/Microsoft/Windows/Start\ Menu/Programs
installed_checks "$dir" "$menu" "$machine_key"
check "the PATH is left alone ($(user_path))" [ "$(user_path)" = 'C:\tools' ]
wine "$dir/uninstall.exe" /S
wineserver -w 2>/dev/null
removed_checks "$dir" "$menu" "$machine_key"

exit "$failures"
