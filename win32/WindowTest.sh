#!/usr/bin/env bash
# The Win32 window under Wine, on a private Xvfb display in a Wine prefix of
# its own (WineSession.sh):
#   WindowTest.sh form WIN32_TESTS     the window in the tests' process
#   WindowTest.sh driver DRIVER PROGRAM
#     the program driven from outside at 96 DPI, closed with Alt+F4, and at
#     144 DPI (150 %), closed with its close box
set -euo pipefail
. "$(dirname "$0")/WineSession.sh" "$@"

case $1 in
form)
  wine "$2"
  ;;
driver)
  status=0
  set_dpi 96
  wine "$2" check "$3" 96 alt-f4 || status=1
  set_dpi 144
  wine "$2" check "$3" 144 close-box || status=1
  exit "$status"
  ;;
*)
  fail "usage: WindowTest.sh form WIN32_TESTS | driver DRIVER PROGRAM"
  ;;
esac
